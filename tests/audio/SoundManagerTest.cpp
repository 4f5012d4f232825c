// The sound manager on the headless recording mixer: pool growth, switches, fades, returns after
// the clip's length, silencing on scene load, pause, and the background music of a scene.
#include "audio/SoundManager.h"

// [SECTION] index: fixture, effects and the pool, switches and pause, music and fades,
//                  scene loads and the rest of the effects, volumes

#include "audio/BackgroundMusic.h"
#include "engine/audio/Audio.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/storage/Settings.h"
#include "persistence/GameSettings.h"
#include "persistence/PlayerPrefsManager.h"
#include "persistence/XMLHelper.h"
#include "platform/headless/HeadlessEngine.h"
#include "support/RecordingSettingsStore.h"
#include "support/SavedDataTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;
using engine::HeadlessEngine;
using engine::SceneManager;
using engine::SceneObject;
using platform::AudioRecord;
using Kind = platform::AudioRecord::Kind;

// [SECTION] fixture
namespace {

// The clip's length follows from its number of samples: 0.5 s gives half of SampleRate, with any
// fraction cut off. The samples are a constant, as the tests look at records and not at the sound.
AudioClipPtr MakeClip(std::string name, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples.assign(static_cast<size_t>(seconds * AudioClip::SampleRate), 0.1f);
    return clip;
}

// Gives copies in the order they were recorded, counting from the last Clear of the mixer's
// records. Tests that repeat a case clear them in between so that their counts start from nothing.
std::vector<AudioRecord> RecordsOf(HeadlessEngine& headless, const std::string& clip, Kind kind) {
    std::vector<AudioRecord> found;
    for (const AudioRecord& record : headless.GetAudio().Records()) {
        if (record.clipName == clip && record.kind == kind) {
            found.push_back(record);
        }
    }
    return found;
}

// Looks only at the manager's direct children with the pool's object name. The music source has
// another name and is left out, and so is an effect while it hangs under some other object. The
// order is that of the children, which the pool test relies on.
std::vector<SceneObject*> EffectSources(const SoundManager& sound) {
    std::vector<SceneObject*> found;
    for (SceneObject* child : sound.GetSceneObject()->GetChildren()) {
        if (child->GetName() == "AudioSource") {
            found.push_back(child);
        }
    }
    return found;
}

// Reads what is in the store, not the manager's copy in memory, so it shows whether a change was
// really saved. If the value cannot be decrypted or parsed, the result is a default-built record.
SavedData StoredRecord(const RecordingSettingsStore& settings) {
    const auto plain = XMLHelper::Decrypt(settings.GetString(PlayerPrefsManager::dataKey));
    const auto record = plain ? XMLHelper::Deserialize<SavedData>(*plain.value) : DecodeResult<SavedData>{};
    return record ? *record.value : SavedData{};
}

class SoundManagerTest : public testing::Test {
protected:
    // The constructor's body runs after all members are built, so the engine already stands when
    // the store is set, and no manager has been made yet that could read its switches from
    // elsewhere.
    SoundManagerTest() { engine::Settings::SetStore(settings); }

    // Stores a record with these switches before the manager reads it.
    void StoreSwitches(bool bgm, bool sfx) {
        settings->SetString(PlayerPrefsManager::dataKey,
                            XMLHelper::Encrypt(XMLHelper::Serialize(MakeRecord(bgm, sfx, 0, "You", -1, 1))));
    }
    // The manager, made on first use, after its first frame (its Start has run).
    SoundManager& Manager() {
        // Later calls give the same manager but still step a frame, so a test that calls this in a
        // loop moves the clock by one frame each time.
        SoundManager& sound = SoundManager::Instance();
        headless.StepFrame();
        return sound;
    }

    // Declared before the engine, so it is in force before anything is encrypted or read and is
    // undone last, after the engine has gone.
    const ScopedEnvironment _defaultPassphrase{XMLHelper::PassphraseVariable, nullptr};
    HeadlessEngine headless;
    std::shared_ptr<RecordingSettingsStore> settings = std::make_shared<RecordingSettingsStore>();
    // Half a second is 30 frames at 60 a second; many tests step exactly 0.5 s to bring such an
    // effect back to the pool.
    AudioClipPtr blip = MakeClip("blip", 0.5);
    AudioClipPtr songA = MakeClip("songA", 0.25);
    AudioClipPtr songB = MakeClip("songB", 0.25);
};

// [SECTION] effects and the pool
TEST_F(SoundManagerTest, TwelveEffectsInOneFrameGrowThePoolByThreeOnceAndTheyAllComeBack) {
    SoundManager& sound = Manager();
    ASSERT_EQ(EffectSources(sound).size(), 10u);
    std::vector<AudioSource*> used;
    // No frame passes between the calls, so nothing can come back. The first ten empty the pool,
    // the eleventh makes it grow from 10 to 13, and the twelfth takes the second new source
    // without growing it again.
    for (int i = 0; i < 12; ++i) {
        used.push_back(sound.PlaySound(blip));
        ASSERT_NE(used.back(), nullptr);
    }
    const std::vector<SceneObject*> sources = EffectSources(sound);
    ASSERT_EQ(sources.size(), 13u);
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // The eleventh found the pool empty and took the first of the three new ones.
        EXPECT_EQ(used[i]->GetSceneObject(), sources[i]);
        EXPECT_TRUE(sources[i]->ActiveSelf());
        EXPECT_TRUE(used[i]->isPlaying());
    }
    EXPECT_FALSE(sources[12]->ActiveSelf()) << "one source stays free";
    EXPECT_EQ(sound.AvailableAudioSourceCount(), 1u);
    EXPECT_EQ(sound.PlayingAudioSourceCount(), 12u);
    EXPECT_EQ(RecordsOf(headless, "blip", Kind::Started).size(), 12u);

    headless.StepSeconds(0.5);
    EXPECT_EQ(sound.AvailableAudioSourceCount(), 13u);
    EXPECT_EQ(sound.PlayingAudioSourceCount(), 0u);
    for (const SceneObject* source : EffectSources(sound)) {
        EXPECT_FALSE(source->ActiveSelf());
    }
    // Freed in the order they were played, after the one that stayed free.
    const size_t objects = headless.GetEngine().GetObjectCount();
    // The free sources form a queue: source 12 was never taken and stands at its head, then come 0
    // to 11 in the order they returned.
    EXPECT_EQ(sound.PlaySound(blip)->GetSceneObject(), sources[12]);
    EXPECT_EQ(sound.PlaySound(blip)->GetSceneObject(), sources[0]);
    // With the two just played this makes 13, the whole pool, so no object has to be made.
    for (int i = 0; i < 11; ++i) {
        sound.PlaySound(blip);
    }
    EXPECT_EQ(headless.GetEngine().GetObjectCount(), objects) << "a pool large enough makes no object";
    // The fourteenth effect finds no free source, and the pool grows by three again, from 13 to
    // 16.
    sound.PlaySound(blip);
    EXPECT_EQ(EffectSources(sound).size(), 16u);
}

TEST_F(SoundManagerTest, AnEffectSourceReturnsWhenItsClipsLengthHasPassedInGameTime) {
    // The return is counted in scaled time: 0.1 s is 6 frames at full speed, and at half speed
    // each frame adds half as much, so it takes 12.
    struct Case {
        float timeScale;
        int64_t framesToReturn; // 0.1 s of game time at 60 frames a second
    };
    for (const Case& c : std::vector<Case>{{1.0f, 6}, {0.5f, 12}}) {
        SCOPED_TRACE(c.timeScale);
        SoundManager& sound = Manager();
        engine::Time::SetTimeScale(c.timeScale);
        headless.StepFrame();
        AudioSource* source = sound.PlaySound(MakeClip("tick", 0.1));
        ASSERT_NE(source, nullptr);
        const double started = engine::Time::realtimeSinceStartup();
        // Stops one frame short of the return, so that the next single step shows the exact frame
        // in which it happens.
        headless.StepFrames(c.framesToReturn - 1);
        EXPECT_TRUE(source->GetSceneObject()->ActiveSelf()) << "not back a frame early";
        EXPECT_EQ(sound.PlayingAudioSourceCount(), 1u);
        headless.StepFrame();
        EXPECT_FALSE(source->GetSceneObject()->ActiveSelf());
        EXPECT_EQ(sound.PlayingAudioSourceCount(), 0u);
        EXPECT_EQ(sound.AvailableAudioSourceCount(), 10u);
        // The sound itself ended after 0.1 s of real time, whatever the game's clock did.
        const std::vector<AudioRecord> ends = RecordsOf(headless, "tick", Kind::Finished);
        ASSERT_EQ(ends.size(), 1u);
        // At half speed the source comes back after 0.2 s of real time, yet the mixer finished the
        // clip after 0.1 s. The two are timed apart from each other.
        EXPECT_NEAR(ends[0].time - started, 0.1, 1e-9);
        // Both cases use a clip named "tick" and expect one Finished record, so the first one's
        // must go. The time scale is put back too, because the engine is shared by both.
        headless.GetAudio().Clear();
        engine::Time::SetTimeScale(1.0f);
    }
}

// [SECTION] switches and pause
TEST_F(SoundManagerTest, EffectsSwitchMutesThePlayingOnesStopsNewOnesAndAPooledSourceIsHeardAgain) {
    SoundManager& sound = Manager();
    std::vector<AudioSource*> playing;
    for (int i = 0; i < 3; ++i) {
        playing.push_back(sound.PlaySound(blip));
    }
    // Taken after the manager was made, so writes from its start are left out and the switch alone
    // accounts for the one more expected below.
    const size_t writes = settings->writes.size();
    sound.SetSoundSFXStatus(false);
    for (const AudioSource* source : playing) {
        EXPECT_TRUE(source->mute());
        EXPECT_TRUE(source->isPlaying()) << "muted, not stopped";
    }
    const std::vector<AudioRecord> changes = RecordsOf(headless, "blip", Kind::Changed);
    ASSERT_EQ(changes.size(), 3u);
    for (const AudioRecord& change : changes) {
        EXPECT_TRUE(change.mute);
    }
    EXPECT_FALSE(PlayerPrefsManager::Instance().savedData().SoundSFXOn());
    EXPECT_EQ(settings->writes.size(), writes + 1);
    EXPECT_FALSE(StoredRecord(*settings).SoundSFXOn()) << "stored at once";

    EXPECT_EQ(sound.PlaySound(blip), nullptr);
    EXPECT_EQ(sound.PlaySound(std::vector<AudioClipPtr>{blip}, 0), nullptr);
    // Ten less the three still out. The two refused calls must not take a source, as no return
    // would be due for it.
    EXPECT_EQ(sound.AvailableAudioSourceCount(), 7u) << "no source taken while effects are off";
    EXPECT_EQ(RecordsOf(headless, "blip", Kind::Started).size(), 3u);

    headless.StepSeconds(0.5);
    EXPECT_EQ(sound.AvailableAudioSourceCount(), 10u) << "the muted ones still came back";

    sound.SetSoundSFXStatus(true);
    // Drops the records of the first three effects, so that the check at the end sees only starts
    // made after switching on.
    headless.GetAudio().Clear();
    std::vector<AudioSource*> again;
    for (int i = 0; i < 10; ++i) {
        again.push_back(sound.PlaySound(blip));
    }
    // The three muted sources were freed last, so they are the eighth to tenth taken.
    for (size_t i = 7; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(again[i], playing[i - 7]);
    }
    // The three sources were muted while they played. A start recorded as muted here would mean
    // that the mute had stayed on a source through its return to the pool.
    for (const AudioRecord& start : RecordsOf(headless, "blip", Kind::Started)) {
        EXPECT_FALSE(start.mute) << "every effect played after switching on is heard";
    }
}

TEST_F(SoundManagerTest, MusicSwitchMutesWithoutStoppingAndUnmutingGoesOnWithTheSameSound) {
    SoundManager& sound = Manager();
    sound.PlayBackgroundMusic(songA, 0.7f, 0.0f);
    AudioSource* music = sound.BackgroundMusicSource();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetSceneObject()->GetName(), "BGMAudioSource");
    sound.SetSoundBGMStatus(false);
    EXPECT_TRUE(music->mute());
    EXPECT_FALSE(StoredRecord(*settings).SoundBGMOn());
    headless.StepSeconds(1.0); // four times the looped clip's length
    EXPECT_TRUE(music->isPlaying());
    sound.SetSoundBGMStatus(true);
    EXPECT_FALSE(music->mute());
    EXPECT_TRUE(StoredRecord(*settings).SoundBGMOn());
    // One start and neither a stop nor a finish show that the mute left the same sound running.
    // Restarting the clip on unmuting would give a second start.
    EXPECT_EQ(RecordsOf(headless, "songA", Kind::Started).size(), 1u);
    EXPECT_TRUE(RecordsOf(headless, "songA", Kind::Stopped).empty());
    EXPECT_TRUE(RecordsOf(headless, "songA", Kind::Finished).empty());
}

TEST(SoundManager, TheSwitchesComeFromTheSavedData) {
    const ScopedEnvironment defaultPassphrase(XMLHelper::PassphraseVariable, nullptr);
    const AudioClipPtr blip = MakeClip("blip", 0.5);
    const AudioClipPtr songA = MakeClip("songA", 0.25);
    struct Case {
        bool bgm;
        bool sfx;
    };
    for (const Case c : std::vector<Case>{{true, true}, {false, true}, {true, false}, {false, false}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.bgm << ", effects " << c.sfx);
        // Each case has an engine of its own, so Instance() makes a new manager and does not hand
        // back one with the last case's switches. The record must be stored before that call, as
        // the manager reads it when it is made.
        HeadlessEngine fresh;
        const auto store = std::make_shared<RecordingSettingsStore>();
        engine::Settings::SetStore(store);
        store->SetString(PlayerPrefsManager::dataKey,
                         XMLHelper::Encrypt(XMLHelper::Serialize(MakeRecord(c.bgm, c.sfx, 0, "You", -1, 1))));
        SoundManager& sound = SoundManager::Instance();
        // Asked for before the manager's first frame: the switches are read already.
        const bool heardAtOnce = sound.PlaySound(blip) != nullptr;
        fresh.StepFrame();
        EXPECT_EQ(heardAtOnce, c.sfx);
        EXPECT_EQ(sound.SoundBGMOn(), c.bgm);
        EXPECT_EQ(sound.SoundSFXOn(), c.sfx);
        sound.PlayBackgroundMusic(songA, 1.0f, 0.0f);
        // Unlike an effect, music asked for with its switch off does start, but muted, so
        // switching it on later only has to unmute it.
        EXPECT_EQ(sound.BackgroundMusicSource()->mute(), !c.bgm);
        EXPECT_EQ(sound.PlaySound(blip) != nullptr, c.sfx);
    }
}

TEST_F(SoundManagerTest, PauseStopsEffectsAndMutesMusicAndUnpauseUnmutesWhateverTheSwitch) {
    SoundManager& sound = Manager();
    sound.PlayBackgroundMusic(songA, 1.0f, 0.0f);
    sound.PlaySound(blip);
    sound.PlaySound(blip);
    sound.SetSoundBGMStatus(false);
    sound.PauseSound();
    EXPECT_EQ(RecordsOf(headless, "blip", Kind::Stopped).size(), 2u);
    // The count is of sources that are out of the pool, not of those sounding: both were stopped
    // by the pause and still count until their clip's length has passed.
    EXPECT_EQ(sound.PlayingAudioSourceCount(), 2u) << "they wait for their return";
    EXPECT_TRUE(sound.BackgroundMusicSource()->mute());
    sound.UnpauseSound();
    EXPECT_FALSE(sound.BackgroundMusicSource()->mute());
    EXPECT_TRUE(sound.BackgroundMusicSource()->isPlaying());
    headless.StepSeconds(0.5);
    EXPECT_EQ(sound.PlayingAudioSourceCount(), 0u);
}

// [SECTION] music and fades
TEST_F(SoundManagerTest, MusicChangeFadesOutOverTheDurationThenFadesTheNewClipInOnRealTime) {
    SoundManager& sound = Manager();
    // Fades in from silence to 1.0 over 2 s, so 1 s gives 0.5. The further 1.1 s pass the end,
    // where the volume must be exactly the target. One frame moves it by about 0.008, so a
    // tolerance of 0.02 allows for some two frames.
    sound.PlayBackgroundMusic(songA, 1.0f, 2.0f);
    AudioSource* music = sound.BackgroundMusicSource();
    headless.StepSeconds(1.0);
    EXPECT_NEAR(music->volume(), 0.5f, 0.02f) << "half way in";
    headless.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f) << "ends on the volume asked for";

    // Playing, stopping and changing a source each leave a record, so an unchanged count shows
    // that nothing at all was done to the music.
    const size_t records = headless.GetAudio().Records().size();
    sound.PlayNewBackgroundMusic(songA, 2.0f, 0.3f);
    headless.StepSeconds(0.5);
    EXPECT_EQ(headless.GetAudio().Records().size(), records) << "the same clip changes nothing";
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);

    engine::Time::SetTimeScale(0.0f); // the game's clock stops; fades go on
    const double changed = engine::Time::realtimeSinceStartup();
    sound.PlayNewBackgroundMusic(songB, 2.0f, 0.8f);
    // The 2 s are those of the fade out alone: half way through, the old clip is still set, at
    // half its volume.
    headless.StepSeconds(1.0);
    EXPECT_EQ(music->clip(), songA);
    EXPECT_NEAR(music->volume(), 0.5f, 0.02f) << "half way out";
    headless.StepSeconds(1.1);
    const std::vector<AudioRecord> stops = RecordsOf(headless, "songA", Kind::Stopped);
    const std::vector<AudioRecord> starts = RecordsOf(headless, "songB", Kind::Started);
    ASSERT_EQ(stops.size(), 1u);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NEAR(stops[0].time - changed, 2.0, 2.0 / 60.0);
    EXPECT_EQ(starts[0].time, stops[0].time) << "the new clip starts as the old one stops";
    EXPECT_TRUE(starts[0].loop);
    // Steps to 1 s after the moment the clips changed, not 1 s from now, since about 0.1 s of the
    // new fade has already run. Half of the way to 0.8 is 0.4.
    headless.StepSeconds(stops[0].time + 1.0 - engine::Time::realtimeSinceStartup());
    EXPECT_NEAR(music->volume(), 0.4f, 0.02f) << "half way in to 0.8";
    headless.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);
    EXPECT_EQ(music->clip(), songB);
    EXPECT_TRUE(music->isPlaying());
}

// A duration of zero stops the music without a fade, and the action passed in is then not called.
// Code that waits for the action must therefore ask for a real fade.
TEST_F(SoundManagerTest, StoppingTheMusicFadesOutAndCallsBackOrStopsAtOnceWithout) {
    struct Case {
        float fadeDuration;
        int calls; // the action runs only after a fade
    };
    for (const Case& c : std::vector<Case>{{0.0f, 0}, {0.5f, 1}}) {
        SCOPED_TRACE(c.fadeDuration);
        SoundManager& sound = Manager();
        sound.PlayBackgroundMusic(songA, 1.0f, 0.0f);
        AudioSource* music = sound.BackgroundMusicSource();
        int calls = 0;
        const double asked = engine::Time::realtimeSinceStartup();
        sound.StopBackgroundMusic(c.fadeDuration, [&calls] { ++calls; });
        // The longer fade takes about 30 frames, so the limit of 100 is reached only if the music
        // never stops.
        ASSERT_TRUE(headless.StepUntil([music] { return !music->isPlaying(); }, 100));
        const std::vector<AudioRecord> stops = RecordsOf(headless, "songA", Kind::Stopped);
        ASSERT_EQ(stops.size(), 1u);
        // The stop falls on a frame, not on the exact time. Half a frame is added and one and a
        // half are allowed either way, so it may come from one frame early to two frames late.
        EXPECT_NEAR(stops[0].time - asked, c.fadeDuration + 1.0 / 120.0, 1.5 / 60.0);
        EXPECT_EQ(music->clip(), nullptr);
        EXPECT_EQ(calls, c.calls);
        headless.GetAudio().Clear();
    }
}

// [SECTION] scene loads and the rest of the effects
TEST_F(SoundManagerTest, ANewSceneSilencesPlayingEffectsAtOnceAndLeavesTheMusic) {
    SceneManager::RegisterScene("Next", [] {});
    SoundManager& sound = Manager();
    sound.PlayBackgroundMusic(songA, 0.6f, 0.0f);
    AudioSource* effect = sound.PlaySound(blip);
    headless.StepFrame();
    // Removes the records of both starts, so that what is found afterwards comes from loading the
    // scene.
    headless.GetAudio().Clear();
    SceneManager::LoadScene("Next");
    headless.StepFrame();
    const std::vector<AudioRecord> changes = RecordsOf(headless, "blip", Kind::Changed);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FLOAT_EQ(changes[0].volume, 0.0f);
    // The effect is turned down to zero, not stopped, so its return still comes at the usual time
    // and the source is not handed out early.
    EXPECT_TRUE(effect->isPlaying()) << "silent until its return";
    EXPECT_TRUE(RecordsOf(headless, "songA", Kind::Changed).empty());
    EXPECT_FLOAT_EQ(sound.BackgroundMusicSource()->volume(), 0.6f);
    headless.StepSeconds(0.5);
    EXPECT_FALSE(effect->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(sound.AvailableAudioSourceCount(), 10u);
}

TEST_F(SoundManagerTest, AClipArrayIndexIsLimitedToTheClipsThere) {
    SoundManager& sound = Manager();
    const std::vector<AudioClipPtr> combos = {MakeClip("combo0", 0.1), MakeClip("combo1", 0.1),
                                              MakeClip("combo2", 0.1), MakeClip("combo3", 0.1)};
    // A chain of six steps, and two indexes out of range at either end.
    for (const int32_t index : {0, 1, 2, 3, 4, 5, -1, 40}) {
        // The index is held between 0 and the last clip: with four clips 4, 5 and 40 give clip 3,
        // and -1 gives clip 0.
        ASSERT_NE(sound.PlaySound(combos, index), nullptr);
    }
    EXPECT_EQ(headless.GetAudio().StartedClips(),
              (std::vector<std::string>{"combo0", "combo1", "combo2", "combo3", "combo3", "combo3", "combo0",
                                        "combo3"}));
    EXPECT_EQ(sound.PlaySound(std::vector<AudioClipPtr>{}, 0), nullptr);
    EXPECT_EQ(sound.PlaySound(AudioClipPtr{}), nullptr);
    // The eight from the loop, with no frame in between; the empty list and the null clip took no
    // source.
    EXPECT_EQ(sound.PlayingAudioSourceCount(), 8u);
}

TEST_F(SoundManagerTest, PlacedEffectsGoBackUnderTheManagerWhenTheyReturn) {
    SoundManager& sound = Manager();
    SceneObject* board = SceneObject::Create("Board");
    board->GetTransform().SetPosition({3.0f, 4.0f, 0.0f});

    // By default the source becomes a child of the given transform at local zero, so it moves
    // along with the board.
    AudioSource* under = sound.PlaySound(blip, board->GetTransform());
    EXPECT_EQ(under->GetSceneObject()->GetParent(), board);
    EXPECT_EQ(under->GetTransform().GetLocalPosition(), (engine::Vector3{}));
    // With the last argument false the source only takes over the world position and stays under
    // the manager. The board stands away from the origin, so a position that was not copied would
    // show.
    AudioSource* beside = sound.PlaySound(blip, board->GetTransform(), 1.0f, false);
    EXPECT_EQ(beside->GetSceneObject()->GetParent(), sound.GetSceneObject());
    EXPECT_EQ(beside->GetTransform().GetPosition(), (engine::Vector3{3.0f, 4.0f, 0.0f}));
    AudioSource* placed = sound.PlaySound(blip, engine::Vector3{-1.0f, 2.0f, 0.0f});
    EXPECT_EQ(placed->GetTransform().GetPosition(), (engine::Vector3{-1.0f, 2.0f, 0.0f}));

    headless.StepSeconds(0.5);
    EXPECT_EQ(under->GetSceneObject()->GetParent(), sound.GetSceneObject());
    EXPECT_TRUE(board->GetChildren().empty());
    EXPECT_EQ(sound.AvailableAudioSourceCount(), 10u);
}

// The parent of a placed effect may die while it plays (a block cleared, a scene replaced):
// the source is not lost with it, but goes on, back under the manager, until its return.
TEST_F(SoundManagerTest, APlacedEffectOutlivesItsParentAndStillReturnsToThePool) {
    enum class Ends { ParentDestroyed, GrandparentDestroyed, SceneReplaced };
    const std::pair<const char*, Ends> cases[] = {{"parent destroyed", Ends::ParentDestroyed},
                                                  {"grandparent destroyed", Ends::GrandparentDestroyed},
                                                  {"scene replaced", Ends::SceneReplaced}};
    SceneManager::RegisterScene("Next", [] {});
    SoundManager& sound = Manager();
    for (const auto& [name, ends] : cases) {
        SCOPED_TRACE(name);
        SceneObject* board = SceneObject::Create("Board");
        SceneObject* cell = SceneObject::Create("Cell", board);
        // A handle turns false once its object is destroyed, so it can be tested after the parent
        // has gone; a raw pointer could not.
        const engine::Handle<AudioSource> source = sound.PlaySound(blip, cell->GetTransform());
        ASSERT_TRUE(source);
        headless.StepFrame();
        switch (ends) {
        case Ends::ParentDestroyed:
            cell->Destroy();
            break;
        case Ends::GrandparentDestroyed:
            board->Destroy();
            break;
        case Ends::SceneReplaced:
            SceneManager::LoadScene("Next");
            break;
        }
        // Destroying and loading are only asked for above and are carried out within this frame,
        // so the source must have moved back under the manager by its end.
        headless.StepFrame();
        ASSERT_TRUE(source) << "the source survives its parent";
        EXPECT_EQ(source->GetSceneObject()->GetParent(), sound.GetSceneObject());
        EXPECT_EQ(sound.PlayingAudioSourceCount(), 1u);
        // Still the ten first made: the source was rescued, and no new one was made in its place.
        EXPECT_EQ(EffectSources(sound).size(), 10u);
        headless.StepSeconds(0.5);
        EXPECT_TRUE(source);
        EXPECT_FALSE(source->GetSceneObject()->ActiveSelf());
        EXPECT_EQ(sound.PlayingAudioSourceCount(), 0u);
        EXPECT_EQ(sound.AvailableAudioSourceCount(), 10u) << "the pool is whole again";
        // Only here does the board outlive the case, as just its cell was destroyed; the other two
        // cases took the board away themselves.
        if (ends == Ends::ParentDestroyed) {
            board->Destroy(); // the next case starts from an empty scene
            headless.StepFrame();
        }
    }
}

TEST_F(SoundManagerTest, DisablingTheManagerDestroysThePoolButKeepsTheMusic) {
    SoundManager& sound = Manager();
    sound.PlayBackgroundMusic(songA, 1.0f, 0.0f);
    sound.PlaySound(blip);
    sound.SetEnabled(false);
    // The frame lets the destruction of the pool's sources take effect before they are counted.
    headless.StepFrame();
    EXPECT_TRUE(EffectSources(sound).empty());
    EXPECT_EQ(RecordsOf(headless, "blip", Kind::Stopped).size(), 1u);
    EXPECT_TRUE(sound.BackgroundMusicSource()->isPlaying());
    sound.SetEnabled(true);
    // Enabling builds a fresh pool of ten at once, with no frame needed.
    EXPECT_EQ(EffectSources(sound).size(), 10u);
    EXPECT_EQ(sound.AvailableAudioSourceCount(), 10u);
    headless.StepSeconds(0.5); // the destroyed source's return went with it
    EXPECT_EQ(sound.AvailableAudioSourceCount(), 10u);
}

TEST_F(SoundManagerTest, EachScenesMusicStartsItOnceAndTheSameClipCarriesOnAcrossScenes) {
    const AudioClipPtr theme = MakeClip("theme", 1.0);
    // Both scenes hold a sound manager with its clips and a background-music component.
    for (const char* scene : {"Home", "Game"}) {
        // The scene function runs later, and once for each scene, so it holds the clip by value.
        // Each run makes a manager of its own, so loading the second scene meets the one that
        // already exists.
        SceneManager::RegisterScene(scene, [theme] {
            SoundManager* sound = SceneObject::Create("SoundManager")->AddComponent<SoundManager>();
            sound->backgroundMusicClip = theme;
            SceneObject::Create("Music")->AddComponent<BackgroundMusic>();
        });
    }
    SceneManager::LoadSceneNow("Home");
    headless.StepSeconds(1.0);
    AudioSource* music = SoundManager::Instance().BackgroundMusicSource();
    EXPECT_NEAR(music->volume(), 0.25f, 0.02f) << "half way to 0.5 over 2 s";
    headless.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);

    const size_t records = headless.GetAudio().Records().size();
    SceneManager::LoadScene("Game");
    headless.StepSeconds(1.0);
    // The fade in was over before the count was taken, so any further record would mean that the
    // second scene had restarted the theme, changed its volume or faded it anew.
    EXPECT_EQ(headless.GetAudio().Records().size(), records) << "the music plays on untouched";
    EXPECT_EQ(SoundManager::Instance().BackgroundMusicSource(), music);
    EXPECT_EQ(EffectSources(SoundManager::Instance()).size(), 10u) << "the duplicate made no sources";
}

} // namespace

// [SECTION] volumes
TEST_F(SoundManagerTest, ThePlayersVolumesReachTheMixersGroupsAndTheMusicIsInTheMusicGroup) {
    // The volumes are stored as whole percent and must be in the store before the manager is made,
    // which passes them to the mixer's groups as shares of one: 40 becomes 0.4.
    settings->SetString(GameSettings::MusicVolumeKey, "40");
    settings->SetString(GameSettings::EffectsVolumeKey, "75");
    SoundManager& sound = Manager();
    engine::AudioMixer& mixer = engine::Audio::Mixer();
    EXPECT_FLOAT_EQ(mixer.GroupVolume(engine::AudioGroup::Music), 0.4f);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(engine::AudioGroup::Effects), 0.75f);
    sound.PlayBackgroundMusic(songA, 0.5f, 0.0f);
    EXPECT_EQ(sound.BackgroundMusicSource()->group(), engine::AudioGroup::Music);
    AudioSource* effect = sound.PlaySound(blip);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->group(), engine::AudioGroup::Effects);
    // The source keeps the game's own level; the player's share is the group's.
    EXPECT_FLOAT_EQ(sound.BackgroundMusicSource()->volume(), 0.5f);

    GameSettings::Current().SetMusicVolume(0);
    GameSettings::Current().SetEffectsVolume(100);
    // The mixer's groups are compared only after this call, which hands them the changed settings:
    // 0 becomes 0.0 and 100 becomes 1.0.
    sound.ApplyVolumes();
    EXPECT_FLOAT_EQ(mixer.GroupVolume(engine::AudioGroup::Music), 0.0f);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(engine::AudioGroup::Effects), 1.0f);
    // A volume of nothing is not the switch: the music switch still says on, and still plays.
    EXPECT_TRUE(sound.SoundBGMOn());
    EXPECT_TRUE(sound.BackgroundMusicSource()->isPlaying());
}
