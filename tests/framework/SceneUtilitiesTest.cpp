/*
 * Exercises assorted scene helpers, each test standing alone on a fresh engine: spreading
 * callbacks over frames, outline meshes, audio backup, photo files, thread switching, settings
 * singletons, sets, state flags and event routing. Many of the checks are about what must not
 * happen, such as a second warning, a repeated callback or a change announced twice. Tests with
 * deferred work advance the engine themselves through Tick, RunFor, RunUntil or Await, and then
 * look at the result.
 */
#include <gmock/gmock.h>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Fields.h"
#include "framework/utils/AssetObjects.h"
#include "framework/utils/AudioSourceStatusControl.h"
#include "framework/utils/TextureExtension.h"
#include "framework/utils/ThreadSwitcher.h"
#include "framework/utils/components/CallbackDistributorByFrame.h"
#include "framework/utils/components/Outline3D.h"
#include "framework/utils/components/SMB_SetBoolAfterNormalizedTime.h"
#include "framework/utils/components/UIUtil.h"
#include "framework/utils/photos/iOSPhotoLibraryCallbackReceiver.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

using SceneUtilitiesTest = EngineTest;
using testing::ElementsAre;

TEST_F(SceneUtilitiesTest, CallbacksAreSpreadOverFramesAndTheIdleDistributorLeaves) {
    const auto distributor = CallbackDistributorByFrame::Instance();
    distributor->SetProcessableCountInAFrame(3);
    int done = 0;
    for (int i = 0; i < 7; ++i) distributor->EnqueueRequest([&] { ++done; });
    // Stops at the first frame that runs callbacks, so the counts below start at exactly one
    // batch: 3, then 6, then the remaining 7.
    RunUntil([&] { return done > 0; });
    for (const int expected : {3, 6, 7}) {
        EXPECT_EQ(done, expected);
        Tick();
    }
    // Five idle seconds make the distributor destroy itself, which empties the handle.
    RunFor(5.1f);
    EXPECT_FALSE(distributor);
}

TEST_F(SceneUtilitiesTest, AnOutlineIsAClosedBandRoundItsFill) {
    const auto outline = Make("<Outline3D/>")->GetComponent<Outline3D>();
    const Mesh& band = outline->Band();
    // 21 pairs of points enclose 20 segments of two triangles each, hence 40 triangles. The last
    // pair repeats the position of the first to close the ring.
    ASSERT_EQ(band.Vertices.size(), 42u);
    EXPECT_EQ(band.Indices.size(), 40u * 3);
    EXPECT_EQ(outline->Fill().Indices.size(), 13u * 3);
    EXPECT_NEAR(glm::distance(band.Vertices[9].Position, Vec2(-7, -2)), 0, 1e-5);
    EXPECT_NEAR(band.Vertices[10].Uv.x, 4 * 0.02148f + 0.1094f, 1e-4);
    EXPECT_EQ(band.Vertices[40].Position, band.Vertices[0].Position);

    outline->SetFillCenter(false);
    EXPECT_TRUE(outline->Fill().IsEmpty());
}

TEST_F(SceneUtilitiesTest, AudioIsPutBackAsItWasNoted) {
    const auto control = std::make_shared<AudioSourceStatusControl>();
    const auto source = SceneObject::Create("Music")->AddComponent<AudioSource>();
    const auto gone = SceneObject::Create("Gone")->AddComponent<AudioSource>();
    AudioMixer mixer;
    mixer.Expose("music");
    source->SetVolume(0.5f);
    // This source is destroyed before the restore, which has to pass over it and still restore the
    // others.
    control->BackupAudioSourceStatus(gone);
    control->BackupAudioSourceStatus(source);
    control->BackupAudioMixerStatus(&mixer, "music");
    // The mixer exposes no such parameter; noting it must do no harm to the rest.
    control->BackupAudioMixerStatus(&mixer, "unknown");

    gone->DestroyNow();
    source->SetVolume(0);
    source->SetMuted(true);
    mixer.SetVolume("music", -80);
    Await(control->RestoreAllAudioStatusBackupsCoroutine());
    EXPECT_EQ(source->Volume(), 0.5f);
    EXPECT_FALSE(source->IsMuted());
    // The volume was never set before the backup, so 0 is the mixer's starting value.
    EXPECT_EQ(mixer.Volume("music"), 0);
}

TEST_F(SceneUtilitiesTest, PhotosArePreparedUnderFreeNamesInsideTheWorkingFolder) {
    const BitmapTexture picture(Bitmap(2, 2));
    // The first name gets the ending .png. The second loses its folders and becomes shot.png too,
    // so it is saved as shot_1.png. The third ending selects JPEG, whose files begin with FF D8.
    for (const char* name : {"shot", "../../shot.png", "cover.JPG"}) iOSPhotoLibrary::SaveImage(&picture, name, {});
    const auto folder = iOSPhotoLibrary::GetWorkingDirectoryPath();
    EXPECT_TRUE(ReadFile(folder / "shot_1.png").starts_with("\x89PNG"));
    EXPECT_TRUE(ReadFile(folder / "cover.JPG").starts_with("\xFF\xD8"));

    std::vector<std::vector<std::string>> picks;
    iOSPhotoLibraryCallbackReceiver::BeginPick({}, [&](const auto& paths) { picks.push_back(paths); });
    // Only the first answer reaches the callback, because it uses up the pending pick. Paths are
    // separated by > and the empty one is skipped.
    for (int i = 0; i < 2; ++i) iOSPhotoLibraryCallbackReceiver::EnsureInstance().OnMultipleMediaPicked("a>b>>c");
    EXPECT_THAT(picks, ElementsAre(ElementsAre("a", "b", "c")));
}

// Notes which thread it is on after each switch. The vector needs no lock, since the coroutine
// runs on one thread at a time.
Task<std::vector<bool>> VisitAWorker() {
    std::vector<bool> onMainThread;
    co_await ThreadSwitcher::ResumeTaskAsync();
    onMainThread.push_back(MainThread::IsCurrent());
    co_await ThreadSwitcher::ResumeMainThreadAsync();
    onMainThread.push_back(MainThread::IsCurrent());
    co_return onMainThread;
}

TEST_F(SceneUtilitiesTest, ATaskCanVisitAWorkerAndComeBack) {
    const auto visit = VisitAWorker();
    // Lets the worker's part finish first; Await then runs the main thread, which the second part
    // needs in order to resume.
    Workers::WaitUntilIdle();
    EXPECT_THAT(Await(visit), ElementsAre(false, true));
}

struct Tuning final : ScriptableSingleton<Tuning> {
    // The value is read from the attribute lives, without the underscore. With no resource the
    // default of 3 stands.
    void Bind(Fields& fields) { fields.Value("_lives", Lives); }

    int Lives = 3;
};

TEST_F(SceneUtilitiesTest, ASettingsSingletonIsReadFromItsResourceOrElseWarnsOnce) {
    // The change has to survive to the next call, which shows that both calls reach the same
    // object.
    Tuning::Instance().Lives++;
    EXPECT_EQ(Tuning::Instance().Lives, 4);
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "Tuning asset not found"), 1);
    // Drops the instance made from the defaults; otherwise the resource added next would not be
    // read.
    RestartEngine();
    AddResource("Singletons/Tuning.xml", R"(<Tuning lives="9"/>)");
    EXPECT_EQ(Tuning::Instance().Lives, 9);
}

TEST_F(SceneUtilitiesTest, ARuntimeSetOnlyAnnouncesRealChanges) {
    RuntimeSetSO<int> set;
    int changes = 0;
    const auto watch = set.ItemsChanged.Watch([&] { ++changes; });
    // The only call that is announced. The second add is a duplicate, 2 was never in the set, and
    // Clear(false) empties it silently.
    set.Add(1);
    set.Add(1);
    set.Remove(2);
    set.Clear(false);
    EXPECT_EQ(changes, 1);
}

TEST_F(SceneUtilitiesTest, AStateSetsItsFlagOnceForEachEntry) {
    SMB_SetBoolAfterNormalizedTime behaviour;
    int times = 0;
    for (int entry = 0; entry < 2; ++entry) {
        behaviour.OnStateEnter();
        for (const float passes : {0.9f, 3.f, 4.f}) {
            // Only the update at 3 may set the flag, being the first one past the threshold. A
            // call at 0.9 or 4 would add 100, so the total shows wrong timing as well as a wrong
            // count.
            behaviour.OnStateUpdate(passes, [&](const std::string&, bool) { times += passes == 3 ? 1 : 100; });
        }
    }
    EXPECT_EQ(times, 2);
}

TEST_F(SceneUtilitiesTest, AUiEventReachesEveryAncestorButNotItsOrigin) {
    const auto root =
        Make(R"(<AudioSource name="A"><AudioSource name="B"><AudioSource name="C"/></AudioSource></AudioSource>)");
    std::string reached;
    UIUtil::RouteUIEventToParents<AudioSource>(root->Find("C"),
                                               [&](AudioSource& at) { reached += at.Object().Name(); });
    // The nearest parent comes first, and C, where the event began, is left out.
    EXPECT_EQ(reached, "BA");
    // Counts direct children alone: B, but neither A itself nor the deeper C.
    EXPECT_EQ(ComponentExtension::GetComponentsOnlyInChildren_NonRecursive<AudioSource>(*root).size(), 1u);
}

}  // namespace
}  // namespace qm
