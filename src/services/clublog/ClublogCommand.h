#pragma once
#include <functional>

// `marlox --upload-clublog`: the journal's QSOs not yet sent, one request each, without a
// window. The secrets come from the secret store, else from `--password-stdin` (two lines: the
// application password, then the API key), else from a question on the terminal (typed
// unseen); without any of these nothing is sent. The first 500 or time-out ends the run (the
// rest is deferred to the next one); a 403 ends it and blocks as in the window. Prints one
// line: sent, duplicates, rejected, deferred; each rejection on standard error. Exit 0 when
// nothing failed, else 1. `beforeChange`: a backup before the accepted QSOs are marked.
int RunClublogUpload(bool secretsFromStdin, const std::function<void()>& beforeChange);
