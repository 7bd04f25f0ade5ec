/*
 * Couples an iteration field with an Auto box and a precision field, and carries the three to and
 * from the settings' two texts. The word "auto" in the iteration text stands for the checked box,
 * so the settings need no separate flag. EnableForChoice is the one place that decides which field
 * can be edited, and it runs after the rows are built, on each toggle and after the settings are
 * shown.
 */
#include "gui/toolkit/AutoIterationsChoice.h"

#include "gui/toolkit/AnalysisWidgets.h"
#include "gui/toolkit/LocalText.h"

#include "core/toolkit/AutoIterations.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

namespace tessaly::gui {

namespace {

// Exactly one of the two fields is enabled at a time.
void EnableForChoice(const AutoIterationsChoice& choice, QLineEdit* iterations) {
  const bool automatic = choice.box->isChecked();
  iterations->setEnabled(!automatic);
  choice.precision->setEnabled(automatic);
}

} // namespace

AutoIterationsChoice AddIterationRows(QFormLayout* form, QLineEdit* iterations) {
  AutoIterationsChoice choice;
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  // "&Update count", "load &Area map" and "S&tepping stone pattern" keep their letters;
  // "Coloni&zation algorithm" gave up its O.
  choice.box = new QCheckBox(QStringLiteral("Aut&o"));
  choice.box->setToolTip(
      QStringLiteral("Run blocks of 1000 iterations until the Monte Carlo error of the smaller "
                     "p-value of every statistic is below the p precision (or the most "
                     "iterations are reached); the report gives the count run."));
  row->addWidget(iterations);
  row->addWidget(choice.box);
  row->addStretch();
  form->addRow(QStringLiteral("Number of iterations:"), row);

  choice.precision = new QLineEdit(QString::fromLatin1(tessaly::kDefaultPPrecisionText));
  choice.precision->setToolTip(
      QStringLiteral("With Auto: the Monte Carlo error of p to reach, above 0 and at most 0.5."));
  choice.precision->setMaximumWidth(
      choice.precision->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
  form->addRow(QStringLiteral("p precision:"), choice.precision);

  // The lambda copies the pointers, because the local `choice` is gone when a toggle comes. The
  // connection ends with the box, so `iterations` must live as long as the box does.
  QObject::connect(choice.box, &QCheckBox::toggled, choice.box,
                   [choice, iterations] { EnableForChoice(choice, iterations); });
  EnableForChoice(choice, iterations);
  return choice;
}

void ReadIterationTexts(const AutoIterationsChoice& choice, const QLineEdit* iterations,
                        std::string& iterationsText, std::string& pPrecisionText) {
  // With the box checked the count in the field is not passed on, but it stays in the field.
  iterationsText = choice.box->isChecked() ? std::string("auto") : ToLocal(iterations->text());
  pPrecisionText = ToLocal(choice.precision->text());
}

void ShowIterationTexts(const AutoIterationsChoice& choice, QLineEdit* iterations,
                        const std::string& iterationsText, const std::string& pPrecisionText) {
  const bool automatic = tessaly::IsAutoIterations(iterationsText);
  // "auto" is not written into the field, so a count of 5000 typed earlier is still there when the
  // box is cleared.
  if (!automatic)
    SetTextIfChanged(iterations, iterationsText);
  SetTextIfChanged(choice.precision, pPrecisionText);
  choice.box->setChecked(automatic);
  // setChecked sends no toggled signal when the box already has that state, so the fields are set
  // here explicitly.
  EnableForChoice(choice, iterations);
}

// Does not look at the box, so the caller asks just when Auto is checked; the precision field is
// then enabled and can take the focus.
bool PPrecisionAccepted(const AutoIterationsChoice& choice, tessaly::Messages& messages) {
  double precision = 0;
  if (tessaly::ReadPPrecision(ToLocal(choice.precision->text()), precision))
    return true;
  messages.Show(tessaly::PPrecisionMessage());
  SelectRefusedField(choice.precision);
  return false;
}

} // namespace tessaly::gui
