#pragma once
// How core code tells the user something: every failure the user must know of is one
// fixed text. The desktop program shows it in a message box, the command line prints it
// on standard error, tests collect it. Each message carries its kind, so that whoever
// decides what follows (the command line's exit status, a batch going on) reads the kind and
// never the text, and the file it is about when its text does not name one.
#include <string>
#include <vector>

namespace tessaly {

enum class MessageKind {
  Information, // a note: nothing went wrong (a density fit's remark)
  Warning,     // the result stands, but the user should know (a fit that lost rank)
  InputError,  // the input or a setting cannot be used: what was asked is not done
  LostData,    // input that could not be read or output that could not be written while the
               // run went on (a species file, a Sim file, a summary): the run is not whole
  RunStopped,  // the run or the batch ended before its end (Abort, Ctrl+C, a batch error)
};

// Information and warnings leave what was asked done; the other kinds do not.
inline bool IsError(MessageKind kind) {
  return kind != MessageKind::Information && kind != MessageKind::Warning;
}

struct Message {
  MessageKind kind = MessageKind::InputError;
  std::string text;
  // The file the message is about, when the text does not name it ("Error opening file."),
  // as the caller named it; empty otherwise. The desktop shows the text alone; the command
  // line writes "FILE: TEXT".
  std::string file;
  // In a batch, the name of the batch's file the message came at, which leads the text shown
  // ("map1.txt: Error writing file."); empty outside a batch and when the text names it.
  std::string batchFile;
};

// The text a message box shows: the batch's file first, then the text.
inline std::string ShownText(const Message& message) {
  return message.batchFile.empty() ? message.text : message.batchFile + ": " + message.text;
}

class Messages {
public:
  virtual ~Messages() = default;
  virtual void Tell(const Message& message) = 0;

  // The usual message: a text of the kind most of the program's messages are, an input or a
  // setting that cannot be used.
  void Show(const std::string& text) { Tell({MessageKind::InputError, text, {}, {}}); }
  void Show(MessageKind kind, const std::string& text) { Tell({kind, text, {}, {}}); }
  // A message about `file`, whose text does not name it.
  void ShowAbout(const std::string& file, const std::string& text,
                 MessageKind kind = MessageKind::InputError) {
    Tell({kind, text, file, {}});
  }
};

// Keeps the texts in order; for tests and for callers that decide later what to show.
class CollectedMessages : public Messages {
public:
  void Tell(const Message& message) override {
    texts.push_back(ShownText(message));
    messages.push_back(message);
  }
  // Passes every message on as it came.
  void ShowTo(Messages& target) const {
    for (const Message& message : messages)
      target.Tell(message);
  }
  std::vector<std::string> texts;
  std::vector<Message> messages;
};

// Drops every text (for quiet internal use).
class SilentMessages : public Messages {
public:
  void Tell(const Message&) override {}
};

} // namespace tessaly
