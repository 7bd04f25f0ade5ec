#pragma once
// The "Auto" choice beside an options dialog's iteration field: checked, the run chooses its
// own count (blocks of 1000 until the Monte Carlo error of its p-values is below the p
// precision beside it), the settings' iteration text is "auto" and the field keeps the count
// last typed for when the choice is cleared.
#include "core/toolkit/Messages.h"

#include <string>

class QCheckBox;
class QFormLayout;
class QLineEdit;

namespace tessaly::gui {

struct AutoIterationsChoice {
  QCheckBox* box = nullptr;       // "Aut&o"
  QLineEdit* precision = nullptr; // "p precision:", enabled with the box
};

// The row "Number of iterations:" of `form`, `iterations` with the Auto box beside it, and
// the row "p precision:" under it. The iteration field is disabled while Auto is checked.
AutoIterationsChoice AddIterationRows(QFormLayout* form, QLineEdit* iterations);

// The settings' texts as the controls show them: "auto" while the box is checked, else the
// field as typed; the p precision as typed.
void ReadIterationTexts(const AutoIterationsChoice& choice, const QLineEdit* iterations,
                        std::string& iterationsText, std::string& pPrecisionText);
// The controls set from the settings' texts: "auto" checks the box (the field keeps its
// count), any other text clears it and is shown in the field.
void ShowIterationTexts(const AutoIterationsChoice& choice, QLineEdit* iterations,
                        const std::string& iterationsText, const std::string& pPrecisionText);

// On Run with the box checked: the p precision as the run reads it. Refused, the run's
// message is shown in `messages`, the field selected to be typed again, and false returned.
bool PPrecisionAccepted(const AutoIterationsChoice& choice, tessaly::Messages& messages);

} // namespace tessaly::gui
