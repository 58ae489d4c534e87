#pragma once
#include <QString>
#include <optional>

// The program's options, for scripts and cron:
//   marlox --export-adif FILE [--ascii]        the journal to FILE (ADX when it ends in .adx)
//   marlox --import-adif FILE [--allow-duplicates]
//   marlox --data-dir DIR                      the folder that holds Data/ (default: the current one)
//   marlox --user-data                         that folder is UserDataDir() (the desktop entry)
//   marlox --version | --help
// Export and import run without a window (no display needed), print their summary and end.
//
// Returns the exit code when the program is to end now (0 done, 1 with a message on standard
// error, 2 for an argument that is neither ours nor one of Qt's own: the usage is printed), or
// nothing when the window is to start: without any of these options the start is exactly as
// before (Qt's own options are left to it), with --data-dir in that folder. Without a display
// for the window the program says so and ends with 1.
std::optional<int> RunCommandLine(int argc, char** argv);

// $XDG_DATA_HOME/marlox (~/.local/share/marlox): the data folder of the desktop entry.
QString UserDataDir();
