#include "SequenceFile.h"

// Placeholder until the reader lands: every file is refused.
bool ParseSequence(const QByteArray &, std::vector<SequenceStep> &steps, SequenceError &error)
{
  steps.clear();
  error = {0, 0, QStringLiteral("sequence files cannot be read yet")};
  return false;
}

QString SequenceLine(const SequenceStep &)
{
  return QString();
}
