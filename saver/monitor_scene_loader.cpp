// The program's scene document as a scene record plays it: the slide show and its resource
// manager, kept together for the rest of the process.
#include <memory>

#include "core/resources/doc_res_manager.h"
#include "scene/scene_document.h"
#include "saver/app_settings.h"
#include "saver/monitor_scene.h"

namespace {

class SlideShowPlayback : public DS_ScenePlayback {
 public:
  explicit SlideShowPlayback(std::unique_ptr<DS_SlideShow_Light> show) : m_Show(std::move(show)) {}

  void Update(float seconds) override { m_Show->Update(seconds); }
  void Render() override { m_Show->Render(); }
  void OnDeviceLost() override { m_Show->OnDeviceLost(); }
  void OnDeviceReset() override { m_Show->OnDeviceReset(); }
  size_t CurrentSlide() const override { return m_Show->Sequence().Current(); }
  size_t SlideCount() const override { return m_Show->Slides().size(); }
  DS_SlideShow_Light* SlideShow() override { return m_Show.get(); }
  std::vector<std::wstring> WriteMusicFiles() override { return ExtractMusicFiles(m_Show->MusicFiles()); }

  DS_SlideShow_Light& Show() { return *m_Show; }

 private:
  std::unique_ptr<DS_SlideShow_Light> m_Show;  // with the resource manager it came with
};

}  // namespace

DS_LoadedScene LoadEmbeddedScene() {
  // The other outputs keep the manager and the decoding cache they had when this one's scene
  // cannot be played: made first, the guard restores them after the scene has gone.
  DS_CurrentResourcesGuard guard;
  auto playback = std::make_unique<SlideShowPlayback>(LoadSceneDocument());
  playback->Show().StartScene(static_cast<int>(LoadPicturePosition()));
  guard.Commit();
  DS_LoadedScene scene;
  scene.manager = playback->Show().ResourceManager();
  scene.playback = std::move(playback);
  return scene;
}
