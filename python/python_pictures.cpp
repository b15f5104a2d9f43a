/*
 * Draws runs into NumPy arrays through the media module. Both entry points allocate the arrays and
 * collect raw pointers to their pixels with the GIL held, then give Draw a map from frame number
 * to destinations. Draw releases the GIL while the module's callback copies pixels. The map owns
 * nothing, so the arrays must live until Draw returns.
 */
#include "python/python_pictures.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "media/media_loader.h"
#include "media/media_module.h"
#include "platform/drawing_surface.h"

namespace py = pybind11;

namespace {

constexpr std::size_t kPictureBytes = std::size_t{DrawingSurface::kWidth} * DrawingSurface::kHeight * 3;

py::array_t<std::uint8_t> NewPicture() {
  return py::array_t<std::uint8_t>({DrawingSurface::kHeight, DrawingSurface::kWidth, 3});
}

MediaModule& Media() {
  // Beside the compiled module, in the package's folder.
  return LoadMediaModule("vok_sim's pictures", FolderOfCode(reinterpret_cast<const void*>(&PythonPicture)));
}

// Plays the run drawn, copying each wanted frame's pixels into every array that asks for it
// (frame 0: the results), and hearing Ctrl-C at every frame.
void Draw(const PicturesRequest& request, const std::map<int, std::vector<std::uint8_t*>>& into) {
  MediaModule& media = Media();
  bool interrupted = false;
  std::string error;
  {
    const py::gil_scoped_release released;
    error = media.DrawPictures(request, [&](int frame, const std::uint8_t* rgb) {
      if (rgb != nullptr) {
        // at() throws for a frame that is no key of the map, so the frames requested and the keys
        // must agree.
        for (std::uint8_t* picture : into.at(frame)) std::memcpy(picture, rgb, kPictureBytes);
      }
      const py::gil_scoped_acquire held;
      interrupted = PyErr_CheckSignals() != 0;
      return !interrupted;
    });
  }
  // PyErr_CheckSignals left its exception set, and error_already_set fetches it, which needs the
  // GIL taken back above.
  if (interrupted) throw py::error_already_set();
  if (!error.empty()) throw std::runtime_error("the pictures could not be made: " + error);
}

}  // namespace

py::array_t<std::uint8_t> PythonPicture(const RunRequest& request) {
  py::array_t<std::uint8_t> picture = NewPicture();
  PicturesRequest asked{request.mixes, request.seed, request.stopAtFrame, request.frames,
                        request.frames.empty()};
  const int frame = request.frames.empty() ? 0 : request.frames.front();
  Draw(asked, {{frame, {picture.mutable_data()}}});
  return picture;
}

py::list PythonFrames(const RunRequest& request) {
  py::list pictures;
  std::map<int, std::vector<std::uint8_t*>> into;
  for (int frame : request.frames) {
    py::array_t<std::uint8_t> picture = NewPicture();
    // Asking for 5, 9, 5 puts two arrays under key 5 and one under 9: the run is asked for two
    // frames, the list holds three pictures.
    into[frame].push_back(picture.mutable_data());
    pictures.append(picture);
  }
  PicturesRequest asked{request.mixes, request.seed, std::nullopt, {}, false};
  for (const auto& [frame, arrays] : into) asked.frames.push_back(frame);
  // An empty request returns an empty list without loading the media module.
  if (!asked.frames.empty()) Draw(asked, into);
  return pictures;
}
