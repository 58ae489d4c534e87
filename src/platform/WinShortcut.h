#pragma once
#include <QKeySequence>
#include <QtGlobal>
#include <optional>

// Windows shortcut numbers (as a hot-key control stores them): the low byte is a virtual-key
// code; 0x2000 adds Shift, 0x4000 Ctrl, 0x8000 Alt. 0 is "no shortcut".
inline constexpr quint16 kShortcutShift = 0x2000;
inline constexpr quint16 kShortcutCtrl = 0x4000;
inline constexpr quint16 kShortcutAlt = 0x8000;

// Letters, digits, F1-F24, the keypad, the editing and cursor keys and the punctuation keys
// of a US keyboard; any other virtual key gives an empty sequence.
QKeySequence ShortcutToKeySequence(quint16 shortcut);

// The first key of `seq` back as a shortcut number; an empty sequence is 0. nullopt when
// the key or a modifier (Meta) has no Windows equivalent here.
std::optional<quint16> KeySequenceToShortcut(const QKeySequence& seq);
