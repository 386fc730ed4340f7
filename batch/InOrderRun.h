#pragma once
// The engine of the runs over many files: items (rows, or the files of a folder tree) are
// handed out in order; those that the library or a copy handles run on a pool of threads (up
// to the core count), each with its own statement of the library; the others (office
// documents) run on the interface thread alone, in their turn. Every item writes its output
// into a slot of the run's private folder beside it (OutputFolders.h), and the run puts it in
// place through the folder's handle (DurableOutputs). Each item is finished (marked, logged,
// counted) in item order, one that wrote an output only once that output is recorded and
// safely in place. While it waits, the interface thread turns its event loop, so windows keep
// painting.
#include "batch/DurableOutputs.h"
#include "batch/OutputFolders.h"
#include "core/LostCharacters.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// What a pool work did for its item: the permissions a new output gets before the umask (-1:
// 0666), and the characters the output's code page could not hold.
struct PoolWorkDone {
    int mode = -1;
    LostCharacters lost;
};

// What a pool thread does for one item: writes the item's output into the slot, converting
// through the library statement hStmt. Raises a RuntimeError when the item fails. It must not
// touch widgets or program state.
using PoolWork = std::function<PoolWorkDone(int32_t hStmt, OutputSlot& into)>;
// What the interface thread does for an item in its turn: writes the item's output into the
// slot and returns the characters the output could not hold; raises a RuntimeError when the
// item fails.
using InterfaceWork = std::function<LostCharacters(OutputSlot& into)>;

struct ItemPlan {
    enum class Kind {
        Pool,      // work on a pool thread into output
        Interface, // run on the interface thread in the item's turn, into output
        Settled    // nothing to do: the outcome is failure (null: the item succeeded)
    };
    Kind kind = Kind::Settled;
    DurableOutputs::Entry output; // where the output goes (Pool, Interface)
    PoolWork work;
    InterfaceWork run;
    QString failure;
    bool recorded = false;

    static ItemPlan pool(DurableOutputs::Entry output, PoolWork work);
    static ItemPlan onInterface(DurableOutputs::Entry output, InterfaceWork run);
    static ItemPlan settled(const QString& failure, bool recorded = false);
};

struct ItemOutcome {
    QString failure;       // null when the item succeeded, else why it failed
    bool recorded = false; // the failure's record is written already (RecordedRowFailure)
    std::optional<file_placement::FileMark> written; // the output put in place
    LostCharacters lost;   // of an item that succeeded: what its output could not hold
    bool succeeded() const { return failure.isNull(); }
};

struct InOrderItems {
    int count = 0;
    // The input the item reads: an item whose input is the output of an earlier item that
    // is not finished yet waits for it.
    std::function<QString(int)> inputOf;
    // The item's plan, asked for in order, ahead of its turn. Failures a plan raises end the
    // run (the items before it are finished first).
    std::function<ItemPlan(int)> plan;
    // Whether items may be planned ahead now (none: always); false while the plans so far
    // hold too many output folders open, until some of them are finished.
    std::function<bool()> roomToPlan;
    // Called on the interface thread in order, once for every item.
    std::function<void(int, const ItemOutcome&)> finish;
};

// Writes one output on this thread and puts it in place by itself: the entry's name reserved,
// write run into the slot (what it staged brought there), the output committed through
// outputs, what write says the output lost kept in the outcome. RuntimeError and
// RecordedRowFailure of write become the outcome's failure.
ItemOutcome WriteOutput(DurableOutputs& outputs, DurableOutputs::Entry& entry, RunStage& stage,
                        const InterfaceWork& write);

// Runs the items, staging what writers by path write in stage. A RuntimeError (or
// RecordedRowFailure) of a work or an interface run fails that item alone; any other
// failure, and any failure of plan or finish, ends the run after the items before it are
// finished and is raised again here. Outputs not finished are removed.
void RunInOrder(const InOrderItems& items, RunStage& stage);
