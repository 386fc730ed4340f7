#pragma once
// Every page of a presentation, in the order the office tests and checks read them: each
// master and its notes page, the handout master, each slide and its notes page.
#include "platform/office/OfficeDocument.h"

#include <QList>

namespace office_tests {

inline QList<office::OfficeDocument::PageId> PagesOf(office::OfficeDocument& deck)
{
    using PageKind = office::OfficeDocument::PageKind;
    QList<office::OfficeDocument::PageId> pages;
    for (int m = 0; m < deck.MasterCount(); ++m)
        pages << office::OfficeDocument::PageId{PageKind::Master, m} << office::OfficeDocument::PageId{PageKind::MasterNotes, m};
    pages << office::OfficeDocument::PageId{PageKind::HandoutMaster, 0};
    for (int s = 0; s < deck.SlideCount(); ++s)
        pages << office::OfficeDocument::PageId{PageKind::Slide, s} << office::OfficeDocument::PageId{PageKind::SlideNotes, s};
    return pages;
}

}  // namespace office_tests
