/*
 * Converts between 16-bit shortcut numbers and Qt key sequences, splitting a number into a key
 * code and modifier bits. Letters, digits and function keys are computed by offset in both
 * directions, and one table serves the other keys. Qt gives a keypad key the same key value as its
 * main-keyboard twin plus a modifier, so a keypad flag travels with the key through both lookups.
 */
#include "platform/WinShortcut.h"

#include <array>

namespace {

struct VkKey {
  quint8 vk;
  Qt::Key key;
  bool keypad;
};

// Keys outside the letter, digit and function-key ranges.
constexpr std::array<VkKey, 36> kSingles = {{
    {0x08, Qt::Key_Backspace, false}, {0x09, Qt::Key_Tab, false},
    {0x0D, Qt::Key_Return, false},    {0x13, Qt::Key_Pause, false},
    {0x1B, Qt::Key_Escape, false},    {0x20, Qt::Key_Space, false},
    {0x21, Qt::Key_PageUp, false},    {0x22, Qt::Key_PageDown, false},
    {0x23, Qt::Key_End, false},       {0x24, Qt::Key_Home, false},
    {0x25, Qt::Key_Left, false},      {0x26, Qt::Key_Up, false},
    {0x27, Qt::Key_Right, false},     {0x28, Qt::Key_Down, false},
    {0x2C, Qt::Key_Print, false},     {0x2D, Qt::Key_Insert, false},
    {0x2E, Qt::Key_Delete, false},    {0x6A, Qt::Key_Asterisk, true},
    {0x6B, Qt::Key_Plus, true},       {0x6D, Qt::Key_Minus, true},
    {0x6E, Qt::Key_Period, true},     {0x6F, Qt::Key_Slash, true},
    {0x90, Qt::Key_NumLock, false},   {0x91, Qt::Key_ScrollLock, false},
    {0xBA, Qt::Key_Semicolon, false}, {0xBB, Qt::Key_Equal, false},
    {0xBC, Qt::Key_Comma, false},     {0xBD, Qt::Key_Minus, false},
    {0xBE, Qt::Key_Period, false},    {0xBF, Qt::Key_Slash, false},
    {0xC0, Qt::Key_QuoteLeft, false}, {0xDB, Qt::Key_BracketLeft, false},
    {0xDC, Qt::Key_Backslash, false}, {0xDD, Qt::Key_BracketRight, false},
    {0xDE, Qt::Key_Apostrophe, false}, {0x14, Qt::Key_CapsLock, false},
}};

// nullopt for a code outside the ranges and the table, 0 included, which is how shortcut 0 becomes
// an empty sequence.
std::optional<VkKey> KeyOfVk(int vk) {
  if (vk >= 0x30 && vk <= 0x39) return VkKey{quint8(vk), Qt::Key(Qt::Key_0 + vk - 0x30), false};
  if (vk >= 0x41 && vk <= 0x5A) return VkKey{quint8(vk), Qt::Key(Qt::Key_A + vk - 0x41), false};
  // Keypad digits share Qt's digit keys: 0x65 gives Key_5 with the keypad flag, 0x35 gives it
  // without.
  if (vk >= 0x60 && vk <= 0x69) return VkKey{quint8(vk), Qt::Key(Qt::Key_0 + vk - 0x60), true};
  if (vk >= 0x70 && vk <= 0x87) return VkKey{quint8(vk), Qt::Key(Qt::Key_F1 + vk - 0x70), false};
  for (const VkKey& k : kSingles)
    if (k.vk == vk) return k;
  return std::nullopt;
}

std::optional<int> VkOfKey(Qt::Key key, bool keypad) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return (keypad ? 0x60 : 0x30) + (key - Qt::Key_0);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 0x41 + (key - Qt::Key_A);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  // The flag has to match first, since Minus, Period and Slash each stand twice: Minus is 0x6D on
  // the keypad and 0xBD elsewhere.
  for (const VkKey& k : kSingles)
    if (k.key == key && k.keypad == keypad) return k.vk;
  // A keypad flag the table does not know (Enter on the keypad): the main key.
  for (const VkKey& k : kSingles)
    if (k.key == key) return k.vk;
  // Key_Enter is not in the table; it shares 0x0D with Return, so it reads back as Key_Return.
  if (key == Qt::Key_Enter) return 0x0D;
  return std::nullopt;
}

}  // namespace

// 16496 is 0x4070: the low byte 0x70 gives F1 and 0x4000 adds Ctrl. Bits 0x0100 to 0x1000 are
// ignored.
QKeySequence ShortcutToKeySequence(quint16 shortcut) {
  const std::optional<VkKey> k = KeyOfVk(shortcut & 0xFF);
  if (!k) return {};
  Qt::KeyboardModifiers mods;
  if (shortcut & kShortcutShift) mods |= Qt::ShiftModifier;
  if (shortcut & kShortcutCtrl) mods |= Qt::ControlModifier;
  if (shortcut & kShortcutAlt) mods |= Qt::AltModifier;
  if (k->keypad) mods |= Qt::KeypadModifier;
  return QKeySequence(QKeyCombination(mods, k->key));
}

std::optional<quint16> KeySequenceToShortcut(const QKeySequence& seq) {
  if (seq.isEmpty()) return quint16(0);
  const QKeyCombination c = seq[0];
  const Qt::KeyboardModifiers mods = c.keyboardModifiers();
  if (mods & Qt::MetaModifier) return std::nullopt;
  const std::optional<int> vk = VkOfKey(c.key(), mods & Qt::KeypadModifier);
  if (!vk) return std::nullopt;
  // Key codes stay below 0x100, so the modifier bits cannot overlap them.
  quint16 n = quint16(*vk);
  if (mods & Qt::ShiftModifier) n |= kShortcutShift;
  if (mods & Qt::ControlModifier) n |= kShortcutCtrl;
  if (mods & Qt::AltModifier) n |= kShortcutAlt;
  return n;
}
