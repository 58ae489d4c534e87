#pragma once

// Makes the program's pictures, glyphs and help page available. They live in a static library,
// whose resource initialiser the linker would drop unless something names it.
void EnsureResources();
