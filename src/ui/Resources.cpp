#include "ui/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must stand outside any namespace.
void EnsureResources() {
  static const bool done = [] {
    Q_INIT_RESOURCE(marlox);
    return true;
  }();
  (void)done;
}
