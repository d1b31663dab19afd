#include "sound/music_playlist.h"

#include "sound/music_graph.h"
#include "sound/sound_settings.h"

namespace {

// Every output's playlist plays through the one music graph of the process.
DS_MusicPlayer g_GraphPlayer;

// The registry value names carry their two double-quote characters.
constexpr const wchar_t* kSoundVolumeName = L"\"SoundVolume\"";
constexpr const wchar_t* kSoundBalanceName = L"\"SoundBalance\"";
constexpr const wchar_t* kMuteSoundName = L"\"MuteSound\"";

}  // namespace

bool DS_MusicPlayer::Play(const std::wstring& path) { return PlayMusicTrack(path.c_str()); }
void DS_MusicPlayer::Rewind() { RewindMusic(); }
void DS_MusicPlayer::SetVolume(bool muted) { SetMusicVolume(muted); }

DS_MusicPlaylist::DS_MusicPlaylist(DS_SettingReader readSetting, DS_MusicPlayer* player)
    : m_ReadSetting(readSetting), m_Player(player ? player : &g_GraphPlayer) {}

void DS_MusicPlaylist::Start(std::vector<std::wstring> paths) {
  m_Paths = std::move(paths);
  m_Position = 0;
  m_Started = true;
  m_NothingPlays = false;
  if (!m_Paths.empty()) PlayNext();
}

void DS_MusicPlaylist::OnMusicEvent(long code) {
  if (!m_Started || m_NothingPlays || code != EC_COMPLETE || m_Paths.empty()) return;
  // A list of one file plays it again by rewinding; a longer one goes on, after the last file
  // with the first.
  if (m_Paths.size() == 1) {
    m_Player->Rewind();
    return;
  }
  PlayNext();
}

void DS_MusicPlaylist::PlayNext() {
  // A file that does not start sends no completion, and the list would wait for one all night:
  // the files after it are tried in list order, going round to the first, each once at most.
  bool started = false;
  for (size_t tried = 0; tried < m_Paths.size() && !started; ++tried) {
    if (m_Position == m_Paths.size()) m_Position = 0;
    started = m_Player->Play(m_Paths[m_Position]);
    ++m_Position;
  }
  // No file would start: no completion will come, and nothing is tried again.
  m_NothingPlays = !started;
  if (m_ReadSetting) {
    m_ReadSetting(&g_SoundVolume, kSoundVolumeName);
    m_ReadSetting(&g_SoundBalance, kSoundBalanceName);
    m_ReadSetting(&g_MuteSound, kMuteSoundName);
  }
  m_Player->SetVolume(g_MuteSound != 0);
}
