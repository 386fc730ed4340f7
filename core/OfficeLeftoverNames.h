#pragma once
// The names of the lock files the office leaves beside a document it opened, when it is
// killed, with %1 for the document's name. A run removes those that appeared beside an
// office row's input during the row when the row ends (what the office stores goes into the
// run's own stage). The office layer adds its own names to the list.
#include <QStringList>

QStringList& OfficeLockNames();
