#pragma once
// The SYM-1 monitor's (SUPERMON) side of a transfer, over any Line
// (sym_monitor.h has the facts, docs/sym1.md their sources): log on with q,
// load with LP (the tape up to its end record's ;00, where the loader stops
// at once), dump with SP FROM,TO (records of 16, no end record: one is put
// after them), run with G ADDR. It echoes every character as it reads it,
// and hears nothing while it writes: nothing goes to it during a dump.
#include <cstddef>
#include <string>

#include "echoing_dialogue.h"

namespace tapelink {

class SymDialogue final : public EchoingDialogue {
 public:
  explicit SymDialogue(const DialogueLine& line);

  void Load(const std::string& tape, const std::function<void(std::size_t sent)>& sent) override;
  std::string Dump(std::uint16_t from, std::uint16_t to) override;
  // A dump the user started with SP at the terminal.
  std::string CaptureDump(std::chrono::milliseconds first_wait) override;
  void Go(std::uint16_t address) override;

 private:
  // The command's letters, the space it writes after them, then `arguments`
  // and CR.
  void Command(std::string_view letters, const std::string& arguments);
};

// The SYM-1's row's own: its pacing, and whether an answer to q or RUBOUT
// is its prompt.
Pacing SymPacing(int baud);
bool IsSymAnswer(std::string_view heard);
// Throws the failure a load's answer (what came after the end record) tells
// of; a good load's answer ends in the prompt.
void CheckSymLoadAnswer(const std::string& answer, std::size_t records_sent);

}  // namespace tapelink
