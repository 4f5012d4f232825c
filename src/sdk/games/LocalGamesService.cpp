// The local games service: requests made on the main thread, its file's work on its own thread,
// answers back through the main-thread queue.
#include "sdk/games/LocalGamesService.h"

#include "sdk/games/MainThreadAnswer.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace sdk::games {

namespace {

LocalGamesFile::FaultReporter ReporterOf(const LocalGamesServiceSettings& settings) {
    if (settings.reportFault) {
        return settings.reportFault;
    }
    return [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

} // namespace

LocalGamesService::LocalGamesService(const std::filesystem::path& dataDirectory,
                                     std::shared_ptr<engine::MainThreadQueue> mainThread,
                                     LocalGamesServiceSettings settings)
    : _mainThread(std::move(mainThread)), _settings(std::move(settings)) {
    if (!_mainThread) {
        throw std::invalid_argument("LocalGamesService needs the engine's main-thread queue");
    }
    _file = std::make_unique<LocalGamesFile>(dataDirectory, _settings.busyTimeoutMilliseconds,
                                             ReporterOf(_settings));
    _worker = std::make_unique<GamesWorker>();
    // Opened on the worker: a file locked by another program holds up no frame, the first included.
    if (!_settings.offline) {
        _worker->Post([file = _file.get()] { (void)file->Open(); });
    }
}

LocalGamesService::~LocalGamesService() {
    // Nothing waits out another program's lock any more: the statement waiting gives up, and
    // what is still queued tries once. Each ends as SQLite ends it, committed or rolled back.
    _file->StopWaitingForLocks();
    _worker.reset();
}

template <class Result, class Work>
void LocalGamesService::OnWorker(Work work, std::function<void(Result)> onAnswer) {
    _worker->Post([work = std::move(work), queue = _mainThread, session = std::weak_ptr<const void>(_session),
                   onAnswer = std::move(onAnswer)]() mutable {
        PostAnswer<Result>(*queue, std::move(session), work(), std::move(onAnswer));
    });
}

template <class Result>
void LocalGamesService::AnswerNow(Result result, std::function<void(Result)> onAnswer) {
    PostAnswer<Result>(*_mainThread, std::weak_ptr<const void>(_session), std::move(result),
                       std::move(onAnswer));
}

std::string LocalGamesService::GetError() const { return _file->LastFault(); }

void LocalGamesService::WaitForIdle() { _worker->WaitForIdle(); }

// The configuration is not used; only the flag that Authenticate checks is set.
void LocalGamesService::Initialize(const ClientConfiguration&) { _initialized = true; }

// There is one platform here, so activating it only records that the game chose it.
void LocalGamesService::Activate() { _active = true; }

void LocalGamesService::SetNotificationPosition(NotificationPosition position) {
    _notificationPosition = position;
}

// Changes when the posted sign-in answer runs, not when Authenticate returns, so it can still be
// false just after a successful attempt.
bool LocalGamesService::IsAuthenticated() const { return _session->authenticated; }

void LocalGamesService::Authenticate(bool /*allowPrompt: a local player needs no prompt*/,
                                     std::function<void(SignInStatus)> onSignIn) {
    // A failed attempt does not sign out a player who is signed in already.
    std::function<void(SignInStatus)> answer = [session = std::weak_ptr(_session),
                                                onSignIn = std::move(onSignIn)](SignInStatus status) {
        if (const std::shared_ptr<SessionState> live = session.lock();
            live && status == SignInStatus::Success) {
            live->authenticated = true;
        }
        if (onSignIn) {
            onSignIn(status);
        }
    };
    if (!_initialized) {
        AnswerNow(SignInStatus::NotInitialized, std::move(answer));
        return;
    }
    if (_settings.offline) {
        AnswerNow(SignInStatus::Offline, std::move(answer));
        return;
    }
    OnWorker<SignInStatus>(
        [file = _file.get(), device = _settings.device,
         name = _settings.displayName.value_or(DefaultPlayerName)] {
            return file->SignIn(device, name.empty() ? DefaultPlayerName : name)
                       ? SignInStatus::Success
                       : SignInStatus::InternalError;
        },
        std::move(answer));
}

void LocalGamesService::SetPlayerName(const std::string& name, std::function<void(bool)> onSet) {
    if (!IsAuthenticated()) {
        AnswerNow(false, std::move(onSet));
        return;
    }
    OnWorker<bool>([file = _file.get(), name] { return file->Rename(name); }, std::move(onSet));
}

void LocalGamesService::ReportScore(int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> onReported) {
    if (!IsAuthenticated()) {
        AnswerNow(false, std::move(onReported));
        return;
    }
    OnWorker<bool>(
        [file = _file.get(), score, leaderboardId] { return file->RecordScore(leaderboardId, score); },
        std::move(onReported));
}

void LocalGamesService::StoreGameRecord(const std::string& record, std::function<void(bool)> onStored) {
    if (!IsAuthenticated()) {
        AnswerNow(false, std::move(onStored));
        return;
    }
    OnWorker<bool>([file = _file.get(), record] { return file->StoreGameRecord(record); },
                   std::move(onStored));
}

void LocalGamesService::LoadScores(const std::string& leaderboardId, LeaderboardStart start, int32_t rowCount,
                                   LeaderboardCollection collection, LeaderboardTimeSpan timeSpan,
                                   std::function<void(LeaderboardScoreData)> onLoaded) {
    // A local board has no friends list and no dates: only the public all-time top page exists.
    const bool pageExists =
        start == LeaderboardStart::TopScores && collection == LeaderboardCollection::Public &&
        timeSpan == LeaderboardTimeSpan::AllTime && rowCount > 0 && rowCount <= MaximumRowCount;
    if (!IsAuthenticated() || !pageExists) {
        LeaderboardScoreData none;
        none.leaderboardId = leaderboardId;
        AnswerNow(std::move(none), std::move(onLoaded));
        return;
    }
    OnWorker<LeaderboardScoreData>(
        [file = _file.get(), leaderboardId, rowCount] {
            if (std::optional<LeaderboardScoreData> data = file->ReadScores(leaderboardId, rowCount)) {
                return std::move(*data);
            }
            LeaderboardScoreData none;
            none.leaderboardId = leaderboardId;
            none.playerScore = {file->PlayerId(), 0, -1};
            return none;
        },
        std::move(onLoaded));
}

void LocalGamesService::LoadUsers(std::vector<std::string> userIds,
                                  std::function<void(std::vector<UserProfile>)> onLoaded) {
    if (!IsAuthenticated()) {
        AnswerNow(std::vector<UserProfile>{}, std::move(onLoaded));
        return;
    }
    OnWorker<std::vector<UserProfile>>(
        [file = _file.get(), userIds = std::move(userIds)] { return file->ReadProfiles(userIds); },
        std::move(onLoaded));
}

} // namespace sdk::games
