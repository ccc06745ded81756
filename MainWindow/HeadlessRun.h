// --run FILE: a sequence run on a panel whose window is never shown, its results as TAP (Test
// Anything Protocol) on standard output, and on request in a file and as JUnit XML.
#pragma once

#include <QString>

struct PanelOptions;

// Binds the library as the window would (BindStartLibrary), reads and checks the file, runs it
// and writes one TAP line a step: to standard output and to options.output, JUnit XML to
// options.junit. Answers the exit status: 0 when every expectation held, 1 when one failed, 2
// when nothing was run (the library could not be bound, the file could not be read, a line is
// malformed or names what the panel lacks) or a report could not be written; the message goes
// to standard error.
int RunSequenceFile(const QString &bridgeName, const PanelOptions &options);
