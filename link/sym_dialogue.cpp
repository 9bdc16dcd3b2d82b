#include "sym_dialogue.h"

#include <algorithm>
#include <deque>

#include "formats/hex_digits.h"
#include "formats/hex_text.h"
#include "formats/papertape_layout.h"
#include "kim_dialogue.h"
#include "link_failure.h"
#include "sym_monitor.h"
#include "tape_map.h"

namespace tapelink {

namespace {

// A dump of all 64 KiB is about 170,000 characters.
constexpr std::size_t kLongestDump = 400000;
// More than any load answer: CR LF, ER and a byte, CR LF and the prompt.
constexpr std::size_t kLongestAnswer = 64;
// Between a byte's second digit and its look for the next start bit the
// loader stores the byte, reads it back and sums it: about 700 cycles of
// its 1 MHz processor (docs/sym1.md, "Timing", estimated from its code).
constexpr double kLoaderTurnaroundMs = 0.7;

// q logs it on after a reset; once logged on, q waits for CR.
char LogOnKey(const std::string& heard) { return heard.ends_with("q ") ? '\r' : sym::kLogOn; }

constexpr MonitorVoice kSymVoice = {"the SYM-1",
                                    0,
                                    sym::kPrompt,
                                    true,
                                    LogOnKey,
                                    "that it is on its CRT port at 4800 baud at most, then press "
                                    "RST on the machine (q logs it on again)",
                                    SymPacing};

}  // namespace

void CheckSymLoadAnswer(const std::string& answer, std::size_t records_sent) {
  const std::size_t error = answer.find(sym::kError);
  if (error != std::string::npos) {
    const std::string code = answer.substr(error + 3, 2);
    if (code.size() < 2 || !std::ranges::all_of(code, [](char c) {
          return formats::HexCharValue(static_cast<std::uint8_t>(c)) != formats::kNotHexDigit;
        })) {
      // An error all the same, whatever follows it.
      throw LinkFailure("the SYM-1 answered the load with \"" + Visible(answer.substr(0, 80)) +
                        "\", an error whose count the line garbled; check the baud rate");
    }
    const unsigned count = formats::HexValue(code);
    throw LinkFailure("the SYM-1 answered ER " + code +
                      " after the load: " + std::to_string(count >> 4) +
                      " records with a bad checksum or a character that is no hex digit, " +
                      std::to_string(count & 0x0F) +
                      " bytes that did not read back (its loader goes on past them; " +
                      std::to_string(records_sent) +
                      " records were sent): characters were "
                      "lost or misread, or there is no RAM there; " +
                      kSlowDownAdvice);
  }
  if (!answer.ends_with(sym::kPrompt)) {
    throw LinkFailure("the SYM-1 answered the load with \"" + Visible(answer.substr(0, 80)) +
                      "\", not with its prompt");
  }
}

Pacing SymPacing(int baud) {
  return {std::max(BitTimeMs(baud), kLoaderTurnaroundMs),
          std::max(CharacterTimeMs(baud), kLoaderTurnaroundMs)};
}

bool IsSymAnswer(std::string_view heard) {
  // Its prompt, CR LF ".", in 7-bit ASCII: no KIM-1 or AIM-65 prompt ends so.
  return heard.ends_with(sym::kPrompt);
}

SymDialogue::SymDialogue(const DialogueLine& line) : EchoingDialogue(line, kSymVoice) {}

void SymDialogue::Command(std::string_view letters, const std::string& arguments) {
  Type(letters);
  Await({&sym::kAfterCommand, 1}, letters);
  Type(arguments + "\r");
}

void SymDialogue::Load(const std::string& tape, const std::function<void(std::size_t sent)>& sent) {
  const TapeMap map(tape);
  Command(sym::kLoad, "");
  Await("\r\n", sym::kLoad);
  PauseAfterAnswer();
  // The loader stops at the end record's count: what follows would be read
  // as a command.
  const std::size_t end = tape.rfind(formats::kRecordMark);
  const std::size_t length = std::min(tape.size(), end + formats::kEndRecordLeader.size());
  std::deque<std::size_t> unechoed;
  std::string answer;
  const auto receive = [&](std::uint8_t raw) {
    const auto c = static_cast<std::uint8_t>(raw & 0x7F);
    if (c == 0) return;
    if (!unechoed.empty() && settings_.echo == Echo::kChecked) {
      if (c != static_cast<std::uint8_t>(tape[unechoed.front()])) {
        const char got = static_cast<char>(c);
        throw LinkFailure("character " + std::to_string(map.ColumnOf(unechoed.front())) +
                          " of record " + std::to_string(map.RecordOf(unechoed.front())) + " (\"" +
                          Visible(tape.substr(unechoed.front(), 1)) + "\") came back as \"" +
                          Visible({&got, 1}) +
                          "\": the line corrupts characters; check the cable, the baud rate "
                          "and the ground");
      }
      unechoed.pop_front();
      return;
    }
    answer += static_cast<char>(c);
  };
  for (std::size_t count = 0; count < length; ++count) {
    settings_.writer.AwaitDue(receive);
    settings_.writer.Put(static_cast<std::uint8_t>(tape[count]));
    if (settings_.echo == Echo::kChecked) unechoed.push_back(count);
    sent(count + 1);
  }
  const auto deadline = line_.Now() + settings_.timeout;
  while (!answer.ends_with(sym::kPrompt) && answer.size() < kLongestAnswer) {
    const auto c = line_.Read(deadline);
    if (!c) break;
    receive(*c);
  }
  if (!unechoed.empty()) {
    throw LinkFailure("the echo of the tape's last " + std::to_string(unechoed.size()) +
                      " characters never came from the SYM-1: characters were lost on the "
                      "line; " +
                      kSlowDownAdvice);
  }
  if (answer.empty()) {
    throw LinkFailure(
        "no answer from the SYM-1 after the end record's ;00: characters were "
        "lost on the line; " +
        std::string(kSlowDownAdvice));
  }
  CheckSymLoadAnswer(answer, map.records());
  AwaitPrompt(sym::kLoad, true);
}

std::string SymDialogue::Dump(std::uint16_t from, std::uint16_t to) {
  Command(sym::kDump, formats::WordToHex(from) + sym::kArgumentSeparator + formats::WordToHex(to));
  return CaptureDump(settings_.timeout);
}

std::string SymDialogue::CaptureDump(std::chrono::milliseconds first_wait) {
  std::string& tape = dumped_;
  tape.clear();
  auto deadline = line_.Now() + first_wait;
  while (tape.size() < kLongestDump) {
    const auto c = Next(deadline);
    if (!c) {
      throw LinkFailure(tape.empty() ? "no dump came from the SYM-1 on " + line_.name()
                                     : "the dump stopped before the SYM-1's prompt (" +
                                           std::to_string(tape.size()) + " characters came)");
    }
    deadline = line_.Now() + settings_.timeout;
    if (tape.empty() && *c != formats::kRecordMark) continue;
    tape += static_cast<char>(*c);
    if (!tape.ends_with(sym::kPrompt)) continue;
    // SP writes no end record: the SYM-1's own, a bare ;00, goes after its records.
    tape.resize(tape.size() - sym::kPrompt.size());
    tape += "\r\n" + std::string(formats::kEndRecordLeader);
    AwaitPrompt(sym::kDump, true);
    return tape;
  }
  throw LinkFailure("the dump from " + line_.name() + " has no end");
}

void SymDialogue::Go(std::uint16_t address) {
  Command(sym::kGo, formats::WordToHex(address));
  Await("\r\n", sym::kGo);
}

}  // namespace tapelink
