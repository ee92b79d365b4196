// The hint classes and the hint event that carries one through the event queue.
#include "ToolkitTestSupport.h"

#include <memory>
#include <string>

#include "VaskControlHint.h"
#include "VaskHintEvent.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// ---- dynamic types -------------------------------------------------------------

struct Kinds
{
    // KindsOf and the case table fill this struct by position, so the member order has to match
    // both. The first eight flags stand for the hint classes, the last three for the value parts.
    // A flag inserted in the middle of the first row would silently shift every later column.
    bool changed, changing, intChanged, realChanged, realChanging, stringChanged, moment, monSize;
    bool intValue, realValue, stringValue;
};

// Each flag comes from a pointer dynamic_cast, which gives null when the object is neither of that
// class nor derived from it. One hint can therefore set several flags: an IntValChanged sets
// changed, intChanged and intValue, while a bare VUIControlChanged sets changed alone.
Kinds KindsOf(VaskControlHint *h)
{
    return {dynamic_cast<VUIControlChanged *>(h) != nullptr, dynamic_cast<VUIControlChanging *>(h) != nullptr,
            dynamic_cast<IntValChanged *>(h) != nullptr,     dynamic_cast<RealValChanged *>(h) != nullptr,
            dynamic_cast<RealValChanging *>(h) != nullptr,   dynamic_cast<StringValChanged *>(h) != nullptr,
            dynamic_cast<VaskMomentHint *>(h) != nullptr,    dynamic_cast<MonSizeChangeHint *>(h) != nullptr,
            dynamic_cast<IntValMessage *>(h) != nullptr,     dynamic_cast<RealValMessage *>(h) != nullptr,
            dynamic_cast<StringValMessage *>(h) != nullptr};
}

// Compares member by member. A flag added to Kinds has to be added here too, or a wrong value in
// it would pass the test unnoticed.
bool operator==(const Kinds &a, const Kinds &b)
{
    return a.changed == b.changed && a.changing == b.changing && a.intChanged == b.intChanged &&
           a.realChanged == b.realChanged && a.realChanging == b.realChanging && a.stringChanged == b.stringChanged &&
           a.moment == b.moment && a.monSize == b.monSize && a.intValue == b.intValue && a.realValue == b.realValue &&
           a.stringValue == b.stringValue;
}

// Builds one object of each kind and looks at it through a base pointer, as a receiver does. The
// false columns matter as much as the true ones: a RealValChanging must not pass for a
// RealValChanged, although both carry a RealValMessage.
TEST(VaskControlHint, ReceiversTellTheKindsApartByDynamicType)
{
    VaskControlHint plain;
    VUIControlChanged changed;
    VUIControlChanging changing;
    IntValChanged intChanged(4);
    RealValChanged realChanged(0.25);
    RealValChanging realChanging(0.5);
    StringValChanged stringChanged("text");
    VaskMomentHint moment(true);
    MonSizeChangeHint monSize;

    struct Case
    {
        // Printed when a row fails, since a comparison of Kinds gives no hint of which row it was.
        const char *name;
        VaskControlHint *hint;
        Kinds kinds;
    };
    //                                    chgd   chng   int    real   realg  str    mom    mon    iv     rv     sv
    const Case cases[] = {
        {"VaskControlHint", &plain, {false, false, false, false, false, false, false, false, false, false, false}},
        {"VUIControlChanged", &changed, {true, false, false, false, false, false, false, false, false, false, false}},
        {"VUIControlChanging", &changing, {false, true, false, false, false, false, false, false, false, false, false}},
        {"IntValChanged", &intChanged, {true, false, true, false, false, false, false, false, true, false, false}},
        {"RealValChanged", &realChanged, {true, false, false, true, false, false, false, false, false, true, false}},
        {"RealValChanging", &realChanging, {false, true, false, false, true, false, false, false, false, true, false}},
        {"StringValChanged",
         &stringChanged,
         {true, false, false, false, false, true, false, false, false, false, true}},
        {"VaskMomentHint", &moment, {false, false, false, false, false, false, true, false, false, false, false}},
        {"MonSizeChangeHint", &monSize, {false, false, false, false, false, false, false, true, false, false, false}},
    };
    for (const Case &c : cases)
    {
        EXPECT_TRUE(KindsOf(c.hint) == c.kinds) << c.name;
    }

    // Reached through the dynamic type, the value parts carry the values.
    EXPECT_EQ(dynamic_cast<IntValMessage *>(static_cast<VaskControlHint *>(&intChanged))->m_iValue, 4);
    // 0.5, like the other reals used here, has an exact binary form, so a plain equality check is
    // sound.
    EXPECT_EQ(dynamic_cast<RealValMessage *>(static_cast<VaskControlHint *>(&realChanging))->m_dValue, 0.5);
    EXPECT_EQ(dynamic_cast<StringValMessage *>(static_cast<VaskControlHint *>(&stringChanged))->m_sValue, "text");
    EXPECT_TRUE(moment.m_bFirst);
    EXPECT_FALSE(VaskMomentHint(false).m_bFirst);
}

// The hint base has to lie at the very start of each value hint. Both sides are cast to void*
// because comparing the typed pointers would convert one to the other's type, adjust the address
// and hide an offset.
TEST(VaskControlHint, AValueHintIsItsOwnHintPointer)
{
    IntValChanged i(1);
    RealValChanged r(1.0);
    RealValChanging rc(1.0);
    StringValChanged s("x");
    EXPECT_EQ(static_cast<void *>(static_cast<VaskControlHint *>(&i)), static_cast<void *>(&i));
    EXPECT_EQ(static_cast<void *>(static_cast<VaskControlHint *>(&r)), static_cast<void *>(&r));
    EXPECT_EQ(static_cast<void *>(static_cast<VaskControlHint *>(&rc)), static_cast<void *>(&rc));
    EXPECT_EQ(static_cast<void *>(static_cast<VaskControlHint *>(&s)), static_cast<void *>(&s));
}

// None of the constructors is told who made the change, so m_bProgrammatic has to start false;
// code that changes a value itself has to set the flag.
TEST(VaskControlHint, FinishedChangesStartAsTheUsers)
{
    IntValChanged i(7);
    RealValChanged r(-2.5);
    StringValChanged s("typed");
    EXPECT_FALSE(i.m_bProgrammatic);
    EXPECT_FALSE(r.m_bProgrammatic);
    EXPECT_FALSE(s.m_bProgrammatic);
    EXPECT_FALSE(VUIControlChanged().m_bProgrammatic);
    EXPECT_EQ(i.m_iValue, 7);
    EXPECT_EQ(r.m_dValue, -2.5);
    EXPECT_EQ(s.m_sValue, "typed");
    // The hint owns a copy of its text.
    std::string text = "before";
    // The source string is changed after construction. A hint holding a reference or pointer to it
    // would now read "after".
    StringValChanged copy(text);
    text = "after";
    EXPECT_EQ(copy.m_sValue, "before");
}

// ---- the hint event ------------------------------------------------------------

// Counts its deletions.
class CountingHint : public VUIControlChanged
{
public:
    // The counter lives outside the hint because it is read after the hint is gone, so the int
    // must outlive the hint. In the initialiser the outer name is the member and the inner one the
    // parameter.
    explicit CountingHint(int *deletions) : deletions(deletions) {}
    // Overriding the destructor relies on the base's being virtual, so a delete through a base
    // pointer also counts. The increment applies to the int pointed to, not to the pointer.
    ~CountingHint() override { ++*deletions; }
    int *deletions;
};

// What the handler saw, copied out because the event may be destroyed right after delivery. The
// hint pointer is kept for comparing addresses only, as its object may be gone by the time a test
// looks.
struct Delivery
{
    // The event's wx id, which is separate from the id the sender reports in m_id: the null-hint
    // test expects 0 here and 17 there.
    int id;
    unsigned int reportedId;
    VaskControl *control;
    VaskControlHint *hint;
    // Tells a hint deleted before or during delivery from one deleted afterwards; the final count
    // alone could not.
    int deletionsAtDelivery;
};

// Stands in for a control: its table binds 22010.
class HintSink : public wxEvtHandler
{
public:
    // Never calls Skip, so ProcessEvent reports the event as handled.
    void OnHint(VaskHintEvent &event)
    {
        deliveries.push_back({event.GetId(), event.m_id, event.m_pControl, event.m_pHint, deletions ? *deletions : 0});
    }

    std::vector<Delivery> deliveries;
    // Optional: while it is null, deliveries record 0 deletions.
    int *deletions = nullptr;

private:
    wxDECLARE_EVENT_TABLE();
};

// Naming wxEvtHandler as the base chains its table behind this one, so events not matched here are
// looked up there.
wxBEGIN_EVENT_TABLE(HintSink, wxEvtHandler) EVT_VASK_CONTROL_HINT(HintSink::OnHint) wxEND_EVENT_TABLE()

    VaskControl *FakeControl()
{
    // Being static, it has the same address on each call, so a test can compare a delivered
    // pointer with a fresh call of this function.
    static int storage;
    return reinterpret_cast<VaskControl *>(&storage); // never dereferenced
}

// Sends the event straight through ProcessEvent, without a queue, so the delivery is recorded by
// the time the call returns.
TEST(VaskHintEvent, ANullHintArrivesNull)
{
    HintSink sink;
    VaskHintEvent event(vaskEVT_CONTROL_HINT, 17, FakeControl(), nullptr);
    EXPECT_EQ(event.GetEventType(), 22010);
    EXPECT_EQ(event.GetId(), 0);
    EXPECT_TRUE(sink.ProcessEvent(event));
    ASSERT_EQ(sink.deliveries.size(), 1u);
    EXPECT_EQ(sink.deliveries[0].id, 0);
    EXPECT_EQ(sink.deliveries[0].reportedId, 17u);
    EXPECT_EQ(sink.deliveries[0].control, FakeControl());
    EXPECT_EQ(sink.deliveries[0].hint, nullptr);
}

// The event owns the hint it is given, so the hint has to come from new. The inner scope ends the
// event's life before the last check: 0 there would mean a leak, 2 a double delete.
TEST(VaskHintEvent, DestroyingTheEventDeletesTheHintOnce)
{
    int deletions = 0;
    auto *hint = new CountingHint(&deletions);
    {
        HintSink sink;
        sink.deletions = &deletions;
        VaskHintEvent event(vaskEVT_CONTROL_HINT, 3, FakeControl(), hint);
        sink.ProcessEvent(event);
        ASSERT_EQ(sink.deliveries.size(), 1u);
        EXPECT_EQ(sink.deliveries[0].hint, hint);
        EXPECT_EQ(sink.deliveries[0].deletionsAtDelivery, 0); // alive while delivered
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);
}

// Queueing from the stack relies on Clone, and two events owning one hint would delete it twice.
// So the clone gets the pointer and the original is left with null. Deleting the original first
// shows that it no longer owns anything; the count goes to 1 only when the clone goes.
TEST(VaskHintEvent, ACloneTakesTheHintOver)
{
    int deletions = 0;
    auto *hint = new CountingHint(&deletions);
    auto *original = new VaskHintEvent(vaskEVT_CONTROL_HINT, 9, FakeControl(), hint);
    std::unique_ptr<wxEvent> copy(original->Clone());
    auto *clone = dynamic_cast<VaskHintEvent *>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_pHint, hint);
    EXPECT_EQ(clone->m_id, 9u);
    EXPECT_EQ(clone->m_pControl, FakeControl());
    EXPECT_EQ(clone->GetEventType(), 22010);
    EXPECT_EQ(original->m_pHint, nullptr);
    delete original;
    EXPECT_EQ(deletions, 0);
    copy.reset();
    EXPECT_EQ(deletions, 1);
}

// Posted both ways a sender may: handed over (wxQueueEvent) or copied from the
// stack (AddPendingEvent, wxPostEvent). Each delivers the hint and deletes it once.
TEST(VaskHintEvent, QueuedEventsDeliverAndDeleteTheirHintOnce)
{
    // SCOPED_TRACE prints these as numbers: 0 is Queue, 1 AddPending and 2 PostCopy.
    enum Post
    {
        Queue,
        AddPending,
        PostCopy
    };
    for (Post how : {Queue, AddPending, PostCopy})
    {
        SCOPED_TRACE(static_cast<int>(how));
        int deletions = 0;
        auto *hint = new CountingHint(&deletions);
        HintSink sink;
        sink.deletions = &deletions;
        if (how == Queue)
        {
            // wxQueueEvent takes ownership of the event, so it must be on the heap and must not be
            // touched afterwards.
            wxQueueEvent(&sink, new VaskHintEvent(vaskEVT_CONTROL_HINT, 5, FakeControl(), hint));
        }
        else
        {
            // This event dies at the end of the block, before anything is delivered. The queue
            // holds a clone that has taken the hint, which is why the count is still 0 below.
            VaskHintEvent onStack(vaskEVT_CONTROL_HINT, 5, FakeControl(), hint);
            if (how == AddPending)
                sink.AddPendingEvent(onStack);
            else
                wxPostEvent(&sink, onStack);
        }
        EXPECT_EQ(deletions, 0);
        EXPECT_TRUE(sink.deliveries.empty());
        // Runs the sink's queue directly, without an event loop. Each queued event is deleted once
        // handled, so its hint is gone when this returns, while the handler itself still saw 0
        // deletions.
        sink.ProcessPendingEvents();
        ASSERT_EQ(sink.deliveries.size(), 1u);
        EXPECT_EQ(sink.deliveries[0].hint, hint);
        EXPECT_EQ(sink.deliveries[0].reportedId, 5u);
        EXPECT_EQ(sink.deliveries[0].deletionsAtDelivery, 0);
        EXPECT_EQ(deletions, 1);
    }
}

// Covers a receiver destroyed with events still waiting: the handler's destructor deletes them,
// and each event deletes its hint. The null control does no harm, as the event is never handled.
TEST(VaskHintEvent, AnEventNeverDeliveredStillDeletesItsHint)
{
    int deletions = 0;
    {
        HintSink sink;
        wxQueueEvent(&sink, new VaskHintEvent(vaskEVT_CONTROL_HINT, 1, nullptr, new CountingHint(&deletions)));
        EXPECT_EQ(deletions, 0);
    } // the sink drops its queue unprocessed
    EXPECT_EQ(deletions, 1);
}

} // namespace
