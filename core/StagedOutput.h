#pragma once
// A document the office stores for a run goes first into the run's stage (a private folder of
// the user's temporary folder), from where the run puts it in place through its folder's
// handle. While it is staged, what the office converters log and record about it names the
// output it stands for, not the stage.
#include <QString>

// Registers staged as standing for output while the object lives.
class StagedOutputName {
public:
    StagedOutputName(const QString& staged, const QString& output);
    ~StagedOutputName();
    StagedOutputName(const StagedOutputName&) = delete;
    StagedOutputName& operator=(const StagedOutputName&) = delete;

private:
    QString m_staged;
};

// The output a path stands for: the output of a staged path, else the path itself.
QString ShownOutput(const QString& path);
