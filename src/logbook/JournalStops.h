#pragma once
#include "store/JournalFile.h"
#include "store/QsoStore.h"

// The window's edge for the store's failures: each stops the program with its message (the
// journal code's text, then the file and the system's reason of the step that failed). True
// when it stopped.
bool Stopped(JournalFailure code);
// A change of journal and companion as one that could not be made names the file and the
// reason; a journal code stops as above.
bool Stopped(const StoreFailure& failure);
