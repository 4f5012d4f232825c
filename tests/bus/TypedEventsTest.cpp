// Typed events: each event's argument types are declared once, and the typed front refuses a
// handler or a publish of another signature at compile time; beneath it is the same bus.
#include "bus/EventManager.h"

#include "board/Block.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

using engine::HeadlessEngine;
using engine::SceneObject;
using E = GameEventType;

namespace {

using Log = std::vector<std::string>;

// Holds handlers of matching shapes, which write to the log, and handlers of wrong shapes, which
// exist only so that the compile-time checks can ask about them. The log pointer is not owned and
// must be set before an event is published.
class Subscriber : public engine::Behaviour<Subscriber> {
public:
    Log* log = nullptr;

    void OnClearRows(int32_t clearRows, int32_t combosCount) {
        log->push_back("rows(" + std::to_string(clearRows) + "," + std::to_string(combosCount) + ")");
    }
    void OnHint(int32_t x, int32_t columns, int32_t dragging) {
        log->push_back("hint(" + std::to_string(x) + "," + std::to_string(columns) + "," +
                       std::to_string(dragging) + ")");
    }
    // A null block is a legal argument and is logged as such, so a handler for this event has to
    // test the pointer before using it.
    void OnSuggestion(BlockPtr block) { log->push_back(block ? "suggestion" : "suggestion(none)"); }
    void OnNone() { log->push_back("none"); }
    // Wrong shapes for ClearRows.
    void OnOneInt(int32_t) {}
    void OnLongInt(int64_t, int32_t) {}
    void OnRowsByReference(const int32_t&, const int32_t&) {}
    int32_t OnRowsReturning(int32_t, int32_t) { return 0; }
};

// What the typed front accepts, asked without compiling a call that it refuses.
template <GameEventType Event, class Method>
concept Subscribable = requires(Subscriber* subscriber, Method method) {
    // Both calls must be well formed for the concept to hold, so subscribing and unsubscribing
    // accept the same methods. The concept sees only refusals made in the declarations, such as
    // constraints; a check inside a function body would not be consulted here.
    EventManager::Subscribe<Event>(subscriber, method);
    EventManager::Unsubscribe<Event>(subscriber, method);
};
template <GameEventType Event, class Handler>
concept SubscribableHandler = requires(Handler handler) {
    // The same question for a handler that is already made, where the argument types are part of
    // the Callback type.
    EventManager::Subscribe<Event>(handler);
    EventManager::Unsubscribe<Event>(handler);
};
template <GameEventType Event, class... Args>
concept Publishable = requires(Args... args) {
    // Asks with the exact types given in Args, so an argument that could merely be converted must
    // count as a mismatch.
    EventManager::Publish<Event>(args...);
};

// These checks run when the file is compiled: if the typed front accepts or refuses the wrong
// thing, the build fails before any test starts.
static_assert(Subscribable<E::ClearRows, decltype(&Subscriber::OnClearRows)>);
static_assert(!Subscribable<E::ClearRows, decltype(&Subscriber::OnOneInt)>, "too few arguments");
// An int32_t would convert to int64_t without loss, but the bus beneath matches types exactly, so
// such a handler would never be reached.
static_assert(!Subscribable<E::ClearRows, decltype(&Subscriber::OnLongInt)>, "another argument type");
static_assert(!Subscribable<E::ClearRows, decltype(&Subscriber::OnRowsByReference)>, "arguments go by value");
static_assert(!Subscribable<E::ClearRows, decltype(&Subscriber::OnRowsReturning)>, "handlers return nothing");
// Handlers without arguments are refused for events that have some, and the next line checks the
// reverse.
static_assert(!Subscribable<E::ClearRows, decltype(&Subscriber::OnNone)>);
static_assert(!Subscribable<E::GameOver, decltype(&Subscriber::OnClearRows)>);
static_assert(Subscribable<E::GameOver, decltype(&Subscriber::OnNone)>);
static_assert(Subscribable<E::ShowBoardHint, decltype(&Subscriber::OnHint)>);
static_assert(Subscribable<E::ShowBlockSuggestion, decltype(&Subscriber::OnSuggestion)>);

static_assert(SubscribableHandler<E::ClearRows, Callback<int32_t, int32_t>>);
static_assert(!SubscribableHandler<E::ClearRows, Callback<int32_t>>);
// Wrapping the method in a Callback first must not be a way round the check on argument types.
static_assert(!SubscribableHandler<E::ClearRows, Callback<int64_t, int32_t>>);
static_assert(!SubscribableHandler<E::HideBoardHint, Callback<int32_t>>);

static_assert(Publishable<E::ClearRows, int32_t, int32_t>);
static_assert(!Publishable<E::ClearRows, int32_t>, "too few arguments");
// Here the conversion would narrow int64_t to int32_t. The typed front refuses it instead of
// cutting the value silently.
static_assert(!Publishable<E::ClearRows, int64_t, int32_t>, "another argument type");
static_assert(!Publishable<E::ClearRows, int32_t, int32_t, int32_t>, "too many arguments");
static_assert(!Publishable<E::GameOver, int32_t>);
static_assert(Publishable<E::GameOver>);
static_assert(Publishable<E::ShowBlockSuggestion, BlockPtr>);
// A raw pointer is refused; the publisher has to hand over a BlockPtr.
static_assert(!Publishable<E::ShowBlockSuggestion, Block*>);

// The declared handler types, one per event; the services' score manager need not be complete.
static_assert(std::same_as<GameEventCallback<E::LoadLeaderboardSucceeded>, Callback<UserScoreManager>>);
// Compares whole types, so a changed argument type or count in an event's declaration shows up
// here.
static_assert(std::same_as<GameEventCallback<E::ShowBoardHint>, Callback<int32_t, int32_t, int32_t>>);
static_assert(std::same_as<GameEventCallback<E::ShowBlockSuggestion>, Callback<BlockPtr>>);
static_assert(std::same_as<GameEventCallback<E::ClearRows>, Callback<int32_t, int32_t>>);
static_assert(std::same_as<GameEventCallback<E::WatchedAds>, Callback<>>);

// Needs a running engine, as the subscriber lives on a scene object. The log has to stay alive as
// long as events may reach it.
Subscriber* MakeSubscriber(Log& log) {
    auto* subscriber = SceneObject::Create("Subscriber")->AddComponent<Subscriber>();
    subscriber->log = &log;
    return subscriber;
}

} // namespace

// Mixes the typed front with AddListener, Invoke and RemoveListener on one key, to show that
// either front sees and removes what the other added.
TEST(TypedEvents, TypedAndPlainFrontsMeetOnTheSameEntries) {
    HeadlessEngine headless;
    Log log;
    Subscriber* subscriber = MakeSubscriber(log);
    EventManager::Subscribe<E::ClearRows>(subscriber, &Subscriber::OnClearRows);
    // Equal to the subscription above but made as a Callback. Equal handlers are not merged, so
    // each ClearRows event below is logged twice.
    EventManager::Subscribe<E::ClearRows>(Callback(subscriber, &Subscriber::OnClearRows));
    EventManager::Subscribe<E::ShowBoardHint>(subscriber, &Subscriber::OnHint);
    EventManager::Subscribe<E::ShowBlockSuggestion>(subscriber, &Subscriber::OnSuggestion);
    EventManager::Subscribe<E::GameOver>(subscriber, &Subscriber::OnNone);

    EventManager::Publish<E::ClearRows>(2, 1);
    EventManager::Invoke(E::ClearRows, 3, 2); // the plain front reaches the typed subscriptions
    EventManager::Publish<E::ShowBoardHint>(4, 2, -1);
    // The empty pointer is spelled as a BlockPtr so that the argument has the declared type.
    EventManager::Publish<E::ShowBlockSuggestion>(BlockPtr{});
    EventManager::Publish<E::GameOver>();
    EXPECT_EQ(log, (Log{"rows(2,1)", "rows(2,1)", "rows(3,2)", "rows(3,2)", "hint(4,2,-1)",
                        "suggestion(none)", "none"}));

    log.clear();
    // Takes away one of the two equal subscriptions, so the publish of (1, 1) is logged once.
    EventManager::Unsubscribe<E::ClearRows>(subscriber, &Subscriber::OnClearRows);
    EventManager::Publish<E::ClearRows>(1, 1);
    // The plain front removes the remaining typed subscription, and (1, 2) reaches nobody.
    EventManager::RemoveListener(E::ClearRows, Callback(subscriber, &Subscriber::OnClearRows));
    EventManager::Publish<E::ClearRows>(1, 2);
    EventManager::AddListener(E::ClearRows, Callback(subscriber, &Subscriber::OnClearRows));
    // The reverse direction: added by the plain front, removed by the typed one. With the list
    // empty again, (1, 3) leaves no entry.
    EventManager::Unsubscribe<E::ClearRows>(Callback(subscriber, &Subscriber::OnClearRows));
    EventManager::Publish<E::ClearRows>(1, 3);
    EXPECT_EQ(log, (Log{"rows(1,1)"})) << "one removal per unsubscribe, by either front";
}
