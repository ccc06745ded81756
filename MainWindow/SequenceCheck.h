// A sequence file read and checked against the panel's buttons before anything is sent to the
// library: every tab, button and input it names must be the form's, each input one its button
// reads, each expected status or bytes one its button shows.
#pragma once

#include "SequenceFile.h"

#include <QByteArray>
#include <QString>

#include <vector>

class FormButtons;

// Checks the press steps read from the file's bytes: false with the first fault, its line and
// the column of what it names.
bool CheckSequence(const FormButtons &buttons, const std::vector<SequenceStep> &steps,
                   const QByteArray &bytes, SequenceError &error);

// Reads the file whole, parses and checks it. False with a message that names the file, and the
// line and column where one is meant: "bring-up.seq:3:14: ...".
bool LoadSequence(const QString &path, const FormButtons &buttons, std::vector<SequenceStep> &steps,
                  QString &message);
