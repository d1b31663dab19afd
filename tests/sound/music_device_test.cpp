// The sound device and the music graph against Wine's DirectSound and DirectShow. Run twice:
// with a private sound server (VQ_SOUND_SERVER=1), where files play and complete, and without
// one (VQ_SOUND_SERVER=0), where every call fails cleanly and nothing plays.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/com/ds_com_holder.h"
#include "sound/music_graph.h"
#include "sound/music_file.h"
#include "sound/sound_device.h"
#include "sound/sound_settings.h"
#include "tests/sound/music_window.h"
#include "tools/fixtures/test_wav.h"

namespace {

bool SoundServerExpected() {
  const char* value = std::getenv("VQ_SOUND_SERVER");
  return value && value[0] == '1';
}

std::wstring WriteTempWav(const wchar_t* name, double frequency, double seconds) {
  DS_MusicFileData file{std::wstring(L"C:\\does-not-exist\\") + name, MakeToneWav(frequency, seconds, 6000)};
  file.ExtractToTempFile();
  return file.path;
}

// Plays a file as the saver does, then waits until the graph has started it. Wine finishes a
// graph's start on a thread of its own while the renderer cues its first samples, and reading the
// filter list before that thread is done can crash the process in Wine's enumerator. The saver
// changes files only at a completion, long after; these tests change them back to back.
bool Play(const std::wstring& path) {
  const bool started = PlayMusicTrack(path.c_str());
  OAFilterState state;
  if (started && g_MediaControl) g_MediaControl->GetState(2000, &state);
  return started;
}

// Filters in the graph, counted as the rebuild counts them.
int FilterCount() {
  IEnumFilters* enumerator = nullptr;
  if (FAILED(g_GraphBuilder->EnumFilters(&enumerator))) return -1;
  int count = 0;
  IBaseFilter* filter = nullptr;
  while (enumerator->Next(1, &filter, nullptr) == S_OK) {
    filter->Release();
    ++count;
  }
  enumerator->Release();
  return count;
}

// The filters in the graph, each with a reference of its own, in the graph's order.
std::vector<DS_ComHolder<IBaseFilter>> Filters() {
  std::vector<DS_ComHolder<IBaseFilter>> filters;
  DS_ComHolder<IEnumFilters> enumerator;
  if (FAILED(g_GraphBuilder->EnumFilters(enumerator.Receive())) || !enumerator) return filters;
  DS_ComHolder<IBaseFilter> filter;
  while (enumerator->Next(1, filter.Receive(), nullptr) == S_OK && filter) filters.push_back(filter);
  return filters;
}

// Which filters they are. The rebuild names every filter anew, so only the objects tell them apart.
std::vector<IBaseFilter*> Identities(const std::vector<DS_ComHolder<IBaseFilter>>& filters) {
  std::vector<IBaseFilter*> identities;
  for (const DS_ComHolder<IBaseFilter>& filter : filters) identities.push_back(filter.Get());
  return identities;
}

class MusicDeviceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CloseMusicGraph();
    ReleaseSoundDevice();  // nothing releases it at exit
  }
  MusicTestWindow window;
};

TEST_F(MusicDeviceTest, SoundDeviceOpensOnceWithALoopingPrimaryBufferOrFailsCleanly) {
  const bool opened = OpenSoundDevice(window.Handle());
  if (!SoundServerExpected()) {
    EXPECT_FALSE(opened);
    EXPECT_EQ(g_SoundDevice, nullptr);
    EXPECT_EQ(g_PrimarySoundBuffer, nullptr);
    SetPrimarySoundVolume(50, false);  // the application's volume step goes on silently
    StopPrimarySoundBuffer();
    return;
  }
  ASSERT_TRUE(opened);
  ASSERT_NE(g_SoundDevice, nullptr);
  ASSERT_NE(g_PrimarySoundBuffer, nullptr);
  EXPECT_EQ(g_SoundBufferFlags, static_cast<DWORD>(DSBCAPS_STICKYFOCUS));
  DWORD status = 0;
  g_PrimarySoundBuffer->GetStatus(&status);
  EXPECT_TRUE(status & DSBSTATUS_LOOPING);
  IDirectSound8* first = g_SoundDevice;
  EXPECT_TRUE(OpenSoundDevice(window.Handle()));
  EXPECT_EQ(g_SoundDevice, first);  // once per process

  LONG volume = 1;
  SetPrimarySoundVolume(50, false);
  g_PrimarySoundBuffer->GetVolume(&volume);
  EXPECT_EQ(volume, -2500);
  SetPrimarySoundVolume(80, true);
  g_PrimarySoundBuffer->GetVolume(&volume);
  EXPECT_EQ(volume, kSilentVolume);

  StopPrimarySoundBuffer();  // device lost: full volume, stopped, device kept
  g_PrimarySoundBuffer->GetVolume(&volume);
  EXPECT_EQ(volume, 0);
  g_PrimarySoundBuffer->GetStatus(&status);
  EXPECT_FALSE(status & DSBSTATUS_PLAYING);
  EXPECT_NE(g_SoundDevice, nullptr);

  ReleaseSoundDevice();  // the buffer, then the device
  EXPECT_EQ(g_PrimarySoundBuffer, nullptr);
  EXPECT_EQ(g_SoundDevice, nullptr);
  // Opened again after the release, with a primary buffer of its own; TearDown releases it.
  EXPECT_TRUE(OpenSoundDevice(window.Handle()));
  EXPECT_NE(g_PrimarySoundBuffer, nullptr);
}

TEST_F(MusicDeviceTest, GraphOpensWithItsFiveInterfacesAndClosesThemAll) {
  ASSERT_TRUE(OpenMusicGraph(window.Handle()));
  EXPECT_NE(g_GraphBuilder, nullptr);
  EXPECT_NE(g_MediaControl, nullptr);
  EXPECT_NE(g_MediaSeeking, nullptr);
  EXPECT_NE(g_MediaEvent, nullptr);
  EXPECT_NE(g_BasicAudio, nullptr);
  CloseMusicGraph();
  EXPECT_EQ(g_GraphBuilder, nullptr);
  EXPECT_EQ(g_MediaControl, nullptr);
  EXPECT_EQ(g_MediaSeeking, nullptr);
  EXPECT_EQ(g_MediaEvent, nullptr);
  EXPECT_EQ(g_BasicAudio, nullptr);
  // A notification that arrives after the close finds no event.
  EXPECT_EQ(GetMusicEvent(), -1);
  Play(L"C:\\nothing.wav");
}

TEST_F(MusicDeviceTest, FilesPlayInTurnAndEachCompletionReachesTheWindow) {
  const std::wstring first = WriteTempWav(L"vq_graph_first.wav", 440, 0.4);
  const std::wstring second = WriteTempWav(L"vq_graph_second.wav", 660, 0.4);
  ASSERT_TRUE(OpenMusicGraph(window.Handle()));

  Play(first);
  if (!SoundServerExpected()) {
    // Nothing can be rendered: no completion, no crash, and the calls go on silently.
    EXPECT_FALSE(window.WaitForEvent(EC_COMPLETE, 1500));
    Play(second);
    RewindMusic();
    SetMusicVolume(false);
    EXPECT_FALSE(window.WaitForEvent(EC_COMPLETE, 500));
    return;
  }
  ASSERT_TRUE(window.WaitForEvent(EC_COMPLETE, 10000));
  EXPECT_GE(window.notifications, 1);
  EXPECT_FALSE(window.wrongParameters);
  const int filtersAfterFirst = FilterCount();

  // The next file goes through the renderer already in the graph; the old source leaves it.
  Play(second);
  ASSERT_TRUE(window.WaitForEvent(EC_COMPLETE, 10000));
  EXPECT_EQ(FilterCount(), filtersAfterFirst);

  // A playlist of one file rewinds.
  RewindMusic();
  ASSERT_TRUE(window.WaitForEvent(EC_COMPLETE, 10000));
  EXPECT_FALSE(window.wrongParameters);
}

TEST_F(MusicDeviceTest, ManyFileChangesKeepTheGraphAtTheFiltersOfOneFile) {
  const std::wstring first = WriteTempWav(L"vq_graph_many_a.wav", 440, 0.3);
  const std::wstring second = WriteTempWav(L"vq_graph_many_b.wav", 660, 0.3);
  DS_MusicFileData garbage{L"C:\\does-not-exist\\vq_graph_many_bad.wav", std::vector<unsigned char>(2000, 0x33)};
  garbage.ExtractToTempFile();
  ASSERT_TRUE(OpenMusicGraph(window.Handle()));
  Play(first);
  if (!SoundServerExpected()) return;  // nothing renders: the graph holds no chain to count
  const int filtersOfOneFile = FilterCount();
  ASSERT_GE(filtersOfOneFile, 2);  // a source and at least a renderer
  // A night of changes, a file that cannot play among them: the graph never holds more than the
  // chain of the file playing, and the file after the bad one is heard to its end.
  for (int change = 0; change < 40; ++change) {
    Play(change % 2 ? first : second);
    if (change == 20) Play(garbage.path);
    EXPECT_LE(FilterCount(), filtersOfOneFile) << change;
  }
  window.WaitForEvent(EC_COMPLETE, 1000);  // a completion already on its way is not the last file's
  Play(first);
  EXPECT_EQ(FilterCount(), filtersOfOneFile);
  EXPECT_TRUE(window.WaitForEvent(EC_COMPLETE, 10000));
}

TEST_F(MusicDeviceTest, AfterADeviceLossTheMusicStopsAndDoesNotResume) {
  const std::wstring path = WriteTempWav(L"vq_graph_lost.wav", 440, 0.4);
  ASSERT_TRUE(OpenMusicGraph(window.Handle()));
  Play(path);
  StopAndCloseMusicGraph();
  EXPECT_EQ(g_GraphBuilder, nullptr);
  Play(path);
  RewindMusic();
  // Nothing reports back from the closed graph (the recording test shows it falls silent).
  EXPECT_FALSE(window.WaitForEvent(EC_COMPLETE, 1500));
}

TEST_F(MusicDeviceTest, AFileThatCannotPlayLeavesTheNextOnePlayable) {
  DS_MusicFileData garbage{L"C:\\does-not-exist\\vq_garbage.wav", std::vector<unsigned char>(3000, 0x5A)};
  garbage.ExtractToTempFile();
  const std::wstring good = WriteTempWav(L"vq_graph_good.wav", 550, 0.3);
  ASSERT_TRUE(OpenMusicGraph(window.Handle()));
  Play(garbage.path);
  Play(L"C:\\does-not-exist\\missing.wav");
  Play(good);
  EXPECT_EQ(window.WaitForEvent(EC_COMPLETE, SoundServerExpected() ? 10000 : 1000), SoundServerExpected());
}

TEST_F(MusicDeviceTest, PlayingReportsWhetherTheFileStarted) {
  // The playlist goes on to the next file when one does not start: only a file that runs, and so
  // will report its end, may count as started.
  DS_MusicFileData garbage{L"C:\\does-not-exist\\vq_graph_reported_bad.wav", std::vector<unsigned char>(3000, 0x5A)};
  garbage.ExtractToTempFile();
  const std::wstring good = WriteTempWav(L"vq_graph_reported_good.wav", 550, 0.3);
  ASSERT_TRUE(OpenMusicGraph(window.Handle()));
  struct Case { const char* what; std::wstring path; bool starts; };
  const Case cases[] = {
      {"a missing file", L"C:\\does-not-exist\\vq_moved_away.wav", false},
      {"a file no filter reads", garbage.path, false},
      {"a path the saver may not open", L"\\\\.\\" + good, false},
      // Without a sound server there is no renderer: nothing runs and no completion comes.
      {"a real WAV after them", good, SoundServerExpected()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Play(c.path), c.starts);
  }
  EXPECT_EQ(window.WaitForEvent(EC_COMPLETE, SoundServerExpected() ? 10000 : 1000), SoundServerExpected());
  CloseMusicGraph();
  EXPECT_FALSE(Play(good));  // no graph
}

TEST_F(MusicDeviceTest, APathTheSaverMayNotOpenNeverReachesTheGraph) {
  const std::wstring playing = WriteTempWav(L"vq_graph_refused_playing.wav", 440, 0.6);
  // A real file, so that a source filter would open it if the path were handed on.
  const std::wstring behind = WriteTempWav(L"vq_graph_refused_behind.wav", 660, 0.3);
  ASSERT_TRUE(OpenMusicGraph(window.Handle()));
  Play(playing);
  // Held, so that no filter made later can take the address of one of these.
  const std::vector<DS_ComHolder<IBaseFilter>> before = Filters();
  // Without a sound server no chain stays in the graph, so only a run with one can see a source
  // that should not be there.
  if (SoundServerExpected()) {
    ASSERT_GE(before.size(), 2u);  // a source and at least a renderer
  }
  for (const std::wstring& refused : {L"\\\\.\\" + behind, L"//./" + behind, L"\\\\?\\GLOBALROOT\\??\\" + behind}) {
    SCOPED_TRACE(std::string(refused.begin(), refused.end()));
    Play(refused);
    EXPECT_EQ(Identities(Filters()), Identities(before));
  }
  // The file playing was not stopped: it runs to its end.
  EXPECT_EQ(window.WaitForEvent(EC_COMPLETE, SoundServerExpected() ? 10000 : 1000), SoundServerExpected());
}

TEST_F(MusicDeviceTest, MusicVolumeFollowsTheSettingAndMute) {
  ASSERT_TRUE(OpenMusicGraph(window.Handle()));
  const std::wstring path = WriteTempWav(L"vq_graph_volume.wav", 440, 0.3);
  Play(path);  // the audio interface answers once a renderer is in the graph
  const DWORD saved = g_SoundVolume;
  struct Case { DWORD setting; bool muted; long expected; };
  const Case cases[] = {{50, false, -2000}, {100, false, 0}, {0, false, -4000}, {70, true, -10000}};
  for (const Case& c : cases) {
    g_SoundVolume = c.setting;
    SetMusicVolume(c.muted);
    long volume = 1;
    const HRESULT result = g_BasicAudio->get_Volume(&volume);
    if (SoundServerExpected()) {
      ASSERT_EQ(result, S_OK);
      EXPECT_EQ(volume, c.expected) << c.setting;
    }
  }
  g_SoundVolume = saved;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
