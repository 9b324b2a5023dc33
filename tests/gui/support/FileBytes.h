#pragma once
// A file's bytes read whole or written over, for tests that check what a
// document writes and feed it what it reads.
#include <QByteArray>
#include <QString>

namespace guitest {

// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString& path);
// Writes `bytes` over the file; the running test fails when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);

} // namespace guitest
