/*
 * Turns what the devices were handed into log entries and closes each poll or read with the entry
 * that answers it. Every call empties the shared handedInput, so an input lands in one handout
 * only, while pollTookInput remembers it across reads until endPoll.
 */
#include "platform/source/source.h"

#include "platform/devices/handed_input.h"

namespace {

bool pollTookInput = false;  // something was handed since the last poll ended

LogEntry entryOf(const HandedInput& input) {
  switch (input.kind) {
    // Only the low byte is logged: 0x148 becomes 0x48.
    case HandedInput::key: return {LogEntryKind::key, uint64_t(input.value & 0xFF)};
    case HandedInput::extendedKey: return {LogEntryKind::extendedKey, uint64_t(input.value & 0xFF)};
    case HandedInput::move: {
      LogEntry entry{LogEntryKind::move, 0};
      entry.x = input.x;
      entry.y = input.y;
      return entry;
    }
    case HandedInput::buttons: break;
  }
  return {LogEntryKind::buttons, uint64_t(input.value & 0xFF)};
}

}  // namespace

void takeHandedInput(Handout& out, bool resumed) {
  for (const HandedInput& input : handedInput) {
    pollTookInput = true;
    out.handed.push_back({entryOf(input), resumed});
  }
  handedInput.clear();
}

void endPoll(Handout& out, bool resumed) {
  // Device input is marked as not resumed; the argument applies to the closing entry alone.
  takeHandedInput(out, false);
  out.answer = {pollTookInput ? LogEntryKind::poll : LogEntryKind::idlePolls, 1};
  pollTookInput = false;
  out.handed.push_back({out.answer, resumed});
}

void endRead(Handout& out, const LogEntry& entry, bool resumed) {
  takeHandedInput(out, false);
  out.answer = entry;
  out.handed.push_back({entry, resumed});
}

void append(Handout& out, Handout&& more) {
  if (out.handed.empty()) {
    out = std::move(more);
    return;
  }
  out.handed.insert(out.handed.end(), more.handed.begin(), more.handed.end());
  // The later call's answer replaces the earlier one, keeping answer equal to the last entry.
  out.answer = more.answer;
}

void forgetHandedInput() {
  handedInput.clear();
  pollTookInput = false;
}
