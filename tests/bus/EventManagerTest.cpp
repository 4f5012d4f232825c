// The event bus: handler equality, type fixing, removal, entry clean-up, publishing rules, scene death.
#include "bus/EventManager.h"
#include "bus/EventRecorder.h"
#include "engine/core/SceneManager.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using engine::HeadlessEngine;
using engine::SceneManager;
using engine::SceneObject;

namespace {

using Log = std::vector<std::string>;

// A key from outside GameEventType. The bus must keep it apart from a GameEventType of equal
// number, and the recorder has no event name for it.
enum class OtherEvent { Twelve = 12 };

// Each handler appends the listener's name and its arguments to a log shared by all listeners, so
// the order of the entries is the order of the calls. The log is not owned and must be set before
// a handler runs; the tests declare it ahead of the engine so that it outlives the components.
class Listener : public engine::Behaviour<Listener> {
public:
    Log* log = nullptr;
    std::string name;

    void OnNone() { log->push_back(name + ".none"); }
    void OnOther() { log->push_back(name + ".other"); }
    void OnClearRows(int clearRows, int combos) {
        log->push_back(name + ".rows(" + std::to_string(clearRows) + "," + std::to_string(combos) + ")");
    }
    // OnLong and OnInt differ only in their argument type. Their distinct log words show which
    // signature was really called.
    void OnLong(long value) { log->push_back(name + ".long(" + std::to_string(value) + ")"); }
    void OnInt(int value) { log->push_back(name + ".int(" + std::to_string(value) + ")"); }
    void OnHint(int x, int columns, int dragging) {
        log->push_back(name + ".hint(" + std::to_string(x) + "," + std::to_string(columns) + "," +
                       std::to_string(dragging) + ")");
    }
};

// A plain object (not a component) may subscribe too.
struct Plain {
    Log* log;
    void OnNone() { log->push_back("plain.none"); }
};

// Puts the listener on a scene object of its own, so an engine must already be running and
// destroying one listener's object leaves the others alone. The caller gets a plain pointer that
// it must not delete.
Listener* MakeListener(Log& log, const std::string& name) {
    Listener* listener = SceneObject::Create(name)->AddComponent<Listener>();
    listener->log = &log;
    listener->name = name;
    return listener;
}

} // namespace

// Handlers compare by bound object and method, not by identity of the Callback. RemoveListener
// relies on this, since callers pass it a newly made handler.
TEST(Callback, EqualWhenBindingTheSameObjectAndMethod) {
    Log log;
    HeadlessEngine headless;
    Listener* a = MakeListener(log, "a");
    Listener* b = MakeListener(log, "b");
    Plain plain{&log};
    EXPECT_EQ(Callback(a, &Listener::OnNone), Callback(a, &Listener::OnNone))
        << "made separately, still equal";
    EXPECT_NE(Callback(a, &Listener::OnNone), Callback(b, &Listener::OnNone)) << "another object";
    EXPECT_NE(Callback(a, &Listener::OnNone), Callback(a, &Listener::OnOther)) << "another method";
    // The Callback type names only the arguments, not the class of the receiver. Handlers on a
    // Listener and on a Plain therefore have the same type and can be compared at run time.
    EXPECT_NE(Callback<>(a, &Listener::OnNone), Callback<>(&plain, &Plain::OnNone)) << "another class";
    const Callback<> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty, Callback<>());
    // A handler can be called directly, with no bus involved.
    Callback(&plain, &Plain::OnNone)();
    EXPECT_EQ(log, (Log{"plain.none"}));
}

// Runs each case on a fresh engine, log and set of three listeners, so no subscription carries
// over from one case to the next. A case acts on the bus and then the whole log is compared, which
// catches extra calls as well as missing ones.
TEST(EventManager, EdgeCases) {
    struct Case {
        const char* name;
        std::function<void(Listener& a, Listener& b, Listener& c)> act;
        Log expected;
    };
    using E = GameEventType;
    const std::vector<Case> cases = {
        {"ClearRows with two ints reaches the handlers in subscription order",
         [](Listener& a, Listener& b, Listener& c) {
             EventManager::AddListener(E::ClearRows, Callback(&a, &Listener::OnClearRows));
             EventManager::AddListener(E::ClearRows, Callback(&b, &Listener::OnClearRows));
             EventManager::AddListener(E::ClearRows, Callback(&c, &Listener::OnClearRows));
             EventManager::Invoke(E::ClearRows, 3, 1);
             EventManager::Invoke(E::ClearRows); // no argument: another table, nobody
         },
         {"a.rows(3,1)", "b.rows(3,1)", "c.rows(3,1)"}},
        {"published with other argument types reaches nobody",
         [](Listener& a, Listener&, Listener&) {
             EventManager::AddListener(E::ClearRows, Callback(&a, &Listener::OnClearRows));
             // 3L makes the first argument a long. The bus matches argument types exactly and does
             // not convert, so the handler for two ints is not reached.
             EventManager::Invoke(E::ClearRows, 3L, 1);
             EventManager::Invoke(E::ClearRows, 3);
             EventManager::Invoke(E::ClearRows, 1, 2, 3);
         },
         {}},
        {"added twice runs twice; removed once runs once",
         [](Listener& a, Listener&, Listener&) {
             EventManager::AddListener(E::GameOver, Callback(&a, &Listener::OnNone));
             EventManager::AddListener(E::GameOver, Callback(&a, &Listener::OnNone));
             EventManager::Invoke(E::GameOver);
             // Removes one of the two equal subscriptions. The first publish logged two calls and
             // the second logs one, three in all.
             EventManager::RemoveListener(E::GameOver, Callback(&a, &Listener::OnNone));
             EventManager::Invoke(E::GameOver);
         },
         {"a.none", "a.none", "a.none"}},
        {"a freshly made handler removes the earlier subscription; the last equal one goes",
         [](Listener& a, Listener& b, Listener&) {
             EventManager::AddListener(E::WatchedAds, Callback(&a, &Listener::OnNone));
             EventManager::AddListener(E::WatchedAds, Callback(&b, &Listener::OnNone));
             EventManager::AddListener(E::WatchedAds, Callback(&a, &Listener::OnNone));
             // The list is a, b, a. Dropping the last equal handler leaves a, b; dropping the
             // first would leave b, a and reverse the expected log.
             EventManager::RemoveListener(E::WatchedAds, Callback(&a, &Listener::OnNone));
             EventManager::Invoke(E::WatchedAds);
         },
         {"a.none", "b.none"}},
        {"the first handler fixes the type; another type is refused and the entry keeps its handlers",
         [](Listener& a, Listener& b, Listener&) {
             EventManager::AddListener(E::ShowBlockSuggestion, Callback(&a, &Listener::OnInt));
             // Refused without an exception: the entry was fixed to int by the handler of a, so b
             // is never called, not even by the 5L below.
             EventManager::AddListener(E::ShowBlockSuggestion, Callback(&b, &Listener::OnLong));
             EventManager::Invoke(E::ShowBlockSuggestion, 5);
             EventManager::Invoke(E::ShowBlockSuggestion, 5L);
             // A removal with the wrong argument type must leave the int handler in place, which
             // the publish of 6 confirms.
             EventManager::RemoveListener(E::ShowBlockSuggestion, Callback(&a, &Listener::OnLong));
             EventManager::Invoke(E::ShowBlockSuggestion, 6);
         },
         {"a.int(5)", "a.int(6)"}},
        {"after the last handler is removed the entry is gone and the type is fixed anew",
         [](Listener& a, Listener& b, Listener&) {
             EventManager::AddListener(E::ShowBlockSuggestion, Callback(&a, &Listener::OnInt));
             EventManager::RemoveListener(E::ShowBlockSuggestion, Callback(&a, &Listener::OnInt));
             // The entry vanished with its only handler, so this long handler starts a new one.
             // The int 7 now finds nobody and 7L arrives.
             EventManager::AddListener(E::ShowBlockSuggestion, Callback(&b, &Listener::OnLong));
             EventManager::Invoke(E::ShowBlockSuggestion, 7);
             EventManager::Invoke(E::ShowBlockSuggestion, 7L);
         },
         {"b.long(7)"}},
        {"removing what is not there changes nothing",
         [](Listener& a, Listener& b, Listener&) {
             // Removal from a key that has no entry yet. The removals after the subscription miss
             // in turn by object, by method and by argument type.
             EventManager::RemoveListener(E::GameFail, Callback(&a, &Listener::OnNone));
             EventManager::AddListener(E::GameFail, Callback(&a, &Listener::OnNone));
             EventManager::RemoveListener(E::GameFail, Callback(&b, &Listener::OnNone));
             EventManager::RemoveListener(E::GameFail, Callback(&a, &Listener::OnOther));
             EventManager::RemoveListener(E::GameFail, Callback(&a, &Listener::OnInt));
             EventManager::Invoke(E::GameFail);
         },
         {"a.none"}},
        {"the same key in different tables is independent",
         [](Listener& a, Listener& b, Listener&) {
             EventManager::AddListener(E::ClearRows, Callback(&a, &Listener::OnNone));
             EventManager::AddListener(E::ClearRows, Callback(&b, &Listener::OnClearRows));
             // Only the handler for two ints runs here, and only the one without arguments runs
             // for the next publish. The log follows the order of the publishes, not of the
             // subscriptions.
             EventManager::Invoke(E::ClearRows, 2, 2);
             EventManager::Invoke(E::ClearRows);
         },
         {"b.rows(2,2)", "a.none"}},
        {"value 12 of another enumeration is another key",
         [](Listener& a, Listener& b, Listener&) {
             EventManager::AddListener(E::ClearRows, Callback(&a, &Listener::OnNone));
             EventManager::AddListener(OtherEvent::Twelve, Callback(&b, &Listener::OnOther));
             // The handler on ClearRows must stay silent, as keys are compared by enumeration and
             // number together.
             EventManager::Invoke(OtherEvent::Twelve);
         },
         {"b.other"}},
        {"three arguments",
         [](Listener& a, Listener&, Listener&) {
             EventManager::AddListener(E::ShowBoardHint, Callback(&a, &Listener::OnHint));
             EventManager::Invoke(E::ShowBoardHint, 4, 2, -1);
         },
         {"a.hint(4,2,-1)"}},
        {"publishing a key nobody listens to is silent",
         [](Listener&, Listener&, Listener&) { EventManager::Invoke(E::LoadLeaderboardFailed); },
         {}},
    };
    for (const Case& c : cases) {
        // Declared before the engine, so that it is destroyed after it and the listeners' log
        // pointers stay valid throughout.
        Log log;
        HeadlessEngine headless;
        Listener* a = MakeListener(log, "a");
        Listener* b = MakeListener(log, "b");
        Listener* c3 = MakeListener(log, "c");
        c.act(*a, *b, *c3);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

namespace {

// Changes the list that is being published from inside its own handler, and publishes another
// event in the middle. Both late and log must be set before the first publish.
class Reentrant : public engine::Behaviour<Reentrant> {
public:
    Log* log = nullptr;
    Listener* late = nullptr;
    void OnMove() {
        log->push_back("move");
        EventManager::Invoke(GameEventType::HideBlockSuggestion); // runs before this returns
        // Comes into effect with the next publish; the running one works from the call list it
        // took at the start.
        EventManager::AddListener(GameEventType::HideWarningLayer, Callback(late, &Listener::OnNone));
        // The handler removes itself while it is running. The handler after it must neither be
        // skipped nor called twice.
        EventManager::RemoveListener(GameEventType::HideWarningLayer, Callback(this, &Reentrant::OnMove));
        log->push_back("move done");
    }
};

} // namespace

// Covers nested publishing and changes to the list during a publish. The first log shows the call
// list as it was at the start, the second shows the list after both changes.
TEST(EventManager, PublishTakesTheCallListFirstAndMayNest) {
    Log log;
    HeadlessEngine headless;
    Listener* suggestion = MakeListener(log, "suggestion");
    Listener* late = MakeListener(log, "late");
    Reentrant* reentrant = SceneObject::Create("Loop")->AddComponent<Reentrant>();
    reentrant->log = &log;
    reentrant->late = late;
    Listener* after = MakeListener(log, "after");
    EventManager::AddListener(GameEventType::HideBlockSuggestion, Callback(suggestion, &Listener::OnNone));
    EventManager::AddListener(GameEventType::HideWarningLayer, Callback(reentrant, &Reentrant::OnMove));
    EventManager::AddListener(GameEventType::HideWarningLayer, Callback(after, &Listener::OnNone));
    EventManager::Invoke(GameEventType::HideWarningLayer);
    // The nested event's entry stands between the two entries of OnMove, so Invoke runs its
    // handlers at once and does not queue them.
    EXPECT_EQ(log, (Log{"move", "suggestion.none", "move done", "after.none"}))
        << "the handler added during the publish did not run, the removed one's successor did";
    log.clear();
    EventManager::Invoke(GameEventType::HideWarningLayer);
    // The reentrant handler is gone and late was appended, so it comes after the older subscriber.
    EXPECT_EQ(log, (Log{"after.none", "late.none"}));
}

// Invoke does not catch what a handler throws: the exception reaches the publisher and the
// handlers later in the list are not called.
TEST(EventManager, AFailingHandlerStopsThePublish) {
    Log log;
    HeadlessEngine headless;
    struct Thrower : engine::Behaviour<Thrower> {
        void OnNone() { throw std::runtime_error("handler failed"); }
    };
    Thrower* thrower = SceneObject::Create("Thrower")->AddComponent<Thrower>();
    Listener* after = MakeListener(log, "after");
    EventManager::AddListener(GameEventType::GameOver, Callback(thrower, &Thrower::OnNone));
    EventManager::AddListener(GameEventType::GameOver, Callback(after, &Listener::OnNone));
    EXPECT_THROW(EventManager::Invoke(GameEventType::GameOver), std::runtime_error);
    EXPECT_TRUE(log.empty());
}

// The subscriber outlives the scene change while the bus does not, so a component that persists
// has to subscribe again after each scene load.
TEST(EventManager, TheBusDiesWithItsSceneAndTakesItsSubscriptions) {
    Log log;
    HeadlessEngine headless;
    EventRecorder recorder;
    // The function builds the scene each time it is loaded. It captures log by reference, so log
    // has to outlive both loads.
    SceneManager::RegisterScene("Game", [&] {
        EventManager::Invoke(GameEventType::HideWarningLayer); // before any subscriber
        MakeListener(log, "scene");
    });
    SceneObject* persistentObject = SceneObject::Create("Leaderboard");
    // Keeps the subscriber alive across the loads. Its silence at the end can thus only come from
    // the lost subscription, not from its own destruction.
    persistentObject->DontDestroyOnLoad();
    Listener* persistent = persistentObject->AddComponent<Listener>();
    persistent->log = &log;
    persistent->name = "persistent";

    SceneManager::LoadSceneNow("Game");
    EXPECT_NE(engine::FindObjectOfType<EventManager>(), nullptr) << "publishing made the scene's bus";
    ASSERT_EQ(recorder.Count(GameEventType::HideWarningLayer), 1u);
    // An event without handlers is still recorded, with a count of 0 handlers called.
    EXPECT_EQ(recorder.Of(GameEventType::HideWarningLayer)[0].handlersCalled, 0u);
    // The handle tests false once its bus is destroyed, which a raw pointer could not show.
    const engine::Handle<EventManager> firstBus(&EventManager::Instance());
    EventManager::AddListener(GameEventType::LoadLeaderboardFailed, Callback(persistent, &Listener::OnNone));
    EventManager::Invoke(GameEventType::LoadLeaderboardFailed);

    SceneManager::LoadSceneNow("Game");
    EXPECT_FALSE(firstBus);
    // Goes to the second scene's bus, where nobody has subscribed. The single log entry stems from
    // the publish before the reload.
    EventManager::Invoke(GameEventType::LoadLeaderboardFailed);
    EXPECT_EQ(log, (Log{"persistent.none"})) << "the subscription ended with the first scene's bus";
}

// No RemoveListener is called for the destroyed component. The bus itself has to notice that the
// target is gone and still call the handlers after it.
TEST(EventManager, HandlersOfDestroyedComponentsAreSkipped) {
    Log log;
    HeadlessEngine headless;
    Listener* gone = MakeListener(log, "gone");
    Listener* stays = MakeListener(log, "stays");
    EventManager::AddListener(GameEventType::GameOver, Callback(gone, &Listener::OnNone));
    EventManager::AddListener(GameEventType::GameOver, Callback(stays, &Listener::OnNone));
    gone->GetSceneObject()->Destroy();
    // Steps a frame between the destruction and the publish, so that the publish meets a component
    // that is already gone.
    headless.StepFrame();
    EventManager::Invoke(GameEventType::GameOver);
    EXPECT_EQ(log, (Log{"stays.none"}));
}

TEST(EventRecorder, LogsEveryEventWithItsFrameTimeAndArguments) {
    Log log;
    HeadlessEngine headless;
    EventRecorder recorder;
    Listener* score = MakeListener(log, "score");
    EventManager::AddListener(GameEventType::ClearRows, Callback(score, &Listener::OnClearRows));
    // Thirty frames make 0.5 seconds, so a frame of this engine lasts 1/60 second. The three
    // publishes that follow share this frame and time.
    headless.StepFrames(30);
    EventManager::Invoke(GameEventType::ClearRows, 2, 1);
    EventManager::Invoke(GameEventType::GameFail);
    EventManager::Invoke(OtherEvent::Twelve);
    ASSERT_EQ(recorder.GetEvents().size(), 3u);
    const RecordedEvent& clear = recorder.GetEvents()[0];
    EXPECT_EQ(clear.gameEvent, GameEventType::ClearRows);
    EXPECT_EQ(clear.frame, 30);
    EXPECT_DOUBLE_EQ(clear.time, 0.5);
    EXPECT_EQ(clear.Argument<int>(0), 2);
    EXPECT_EQ(clear.Argument<int>(1), 1);
    EXPECT_EQ(clear.handlersCalled, 1u);
    // OtherEvent is not a GameEventType, so the optional stays empty; the description falls back
    // to the key's number.
    EXPECT_FALSE(recorder.GetEvents()[2].gameEvent.has_value());
    EXPECT_EQ(recorder.Count(GameEventType::GameFail), 1u);
    // One line per event in publishing order: name, arguments in brackets, then the frame after
    // the @ sign.
    EXPECT_EQ(recorder.Describe(), "ClearRows(2, 1)@30\nGameFail()@30\nkey 12()@30\n");
}

// Pausing concerns one recorder only. Events published meanwhile are lost to it rather than
// delivered on resuming, so it holds the first and third event while the other one counts three.
TEST(EventRecorder, PausedItMissesThePublishesAndResumedItGoesOnFromWhatItHad) {
    HeadlessEngine headless;
    EventRecorder recorder;
    EventRecorder other; // a second observer, unaffected
    EventManager::Invoke(GameEventType::ClearRows, 1, 0);
    recorder.Pause();
    recorder.Pause(); // twice is once
    EXPECT_FALSE(recorder.IsRecording());
    EventManager::Invoke(GameEventType::ClearRows, 2, 0);
    recorder.Resume();
    // A second Resume must not attach the recorder twice, or the third event would appear twice in
    // the description.
    recorder.Resume();
    EXPECT_TRUE(recorder.IsRecording());
    EventManager::Invoke(GameEventType::ClearRows, 3, 0);
    EXPECT_EQ(recorder.Describe(), "ClearRows(1, 0)@0\nClearRows(3, 0)@0\n");
    EXPECT_EQ(other.Count(GameEventType::ClearRows), 3u);
}

// A value serves directly as an index into the table, as the last check does for ShowBoardHint. An
// entry out of order would give an event another one's name and argument count.
TEST(GameEventType, TableListsEveryEventOnceInValueOrder) {
    for (std::size_t i = 0; i < GameEventTypes.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(GameEventTypes[i].type), i);
    }
    EXPECT_EQ(GameEventTypeName(GameEventType::ClearRows), "ClearRows");
    EXPECT_EQ(GameEventTypes[static_cast<std::size_t>(GameEventType::ShowBoardHint)].argumentCount, 3u);
}
