/*
 * Serves still images as camera frames. OpenCamera loads each file and prepares a planar copy of
 * interleaved colour, so that CaptureImage only has to pick the stored image with the caller's
 * layout and copy it. The opened flag gates capture and the reported size and type.
 */
#include "kivo/capture/BitmapCapture.h"

#include "kivo/image/detail/MessageSink.h"
#include "kivo/processing/ImageProcessor.h"

using namespace kivo::detail;

namespace {

// Keeps planar in step with a freshly loaded image: a new planar copy for
// interleaved colour, none otherwise, so that a copy of an earlier file is
// never handed out.
void RefreshPlanarCopy(const CRasterImage &image, CRasterImage *&planar) {
  delete planar;
  planar = nullptr;
  if (image.type != eRGB24Interleaved) return;
  // The last argument is headerOnly: false gives the copy pixels of its own for ConvertImage to
  // fill.
  planar = new CRasterImage(image.width, image.height, eRGB24Planar, false);
  ImageProcessor::ConvertImage(image, *planar, false);
}

// The stored image whose layout the caller's image has, or null.
const CRasterImage *PickSource(const CRasterImage &target, const CRasterImage &image, const CRasterImage *planar) {
  if (target.IsCompatible(image)) return &image;
  if (planar != nullptr && target.IsCompatible(*planar)) return planar;
  return nullptr;
}

bool DeliverFrame(const CRasterImage &image, const CRasterImage *planar, CRasterImage &target) {
  const CRasterImage *source = PickSource(target, image, planar);
  if (source == nullptr) {
    PrintMessage("error: images are not compatible in CBitmapCapture::CaptureImage");
    return false;
  }
  ImageProcessor::CopyImage(*source, target);
  return true;
}

}  // namespace

// The first name must not be null, as a std::string is built from it. The empty second name is
// never loaded, because twoCameras guards its use.
CBitmapCapture::CBitmapCapture(const char *fileName1, const char *fileName2)
    : image1(new CRasterImage()),
      planarImage1(nullptr),
      image2(fileName2 != nullptr ? new CRasterImage() : nullptr),
      planarImage2(nullptr),
      fileName1(fileName1),
      fileName2(fileName2 != nullptr ? fileName2 : ""),
      twoCameras(fileName2 != nullptr),
      opened(false) {}

CBitmapCapture::~CBitmapCapture() {
  delete image1;
  delete image2;
  delete planarImage1;
  delete planarImage2;
}

bool CBitmapCapture::OpenCamera() {
  // Cleared first, so that a failed reload also closes a source that was open before.
  opened = false;
  if (!image1->LoadFromFile(fileName1.c_str())) return false;
  RefreshPlanarCopy(*image1, planarImage1);
  if (twoCameras) {
    if (!image2->LoadFromFile(fileName2.c_str())) return false;
    // GetWidth and GetHeight answer from the first image alone, so both cameras must share one
    // size.
    if (image2->width != image1->width || image2->height != image1->height) return false;
    RefreshPlanarCopy(*image2, planarImage2);
  }
  opened = true;
  return true;
}

// Since opened stays true, frames can still be captured afterwards.
void CBitmapCapture::CloseCamera() {}

// The array needs one image per camera. If the second delivery fails, the first image has already
// been overwritten.
bool CBitmapCapture::CaptureImage(CRasterImage **images) {
  if (!opened) return false;
  if (!DeliverFrame(*image1, planarImage1, *images[0])) return false;
  if (twoCameras && !DeliverFrame(*image2, planarImage2, *images[1])) return false;
  return true;
}

int CBitmapCapture::GetWidth() { return opened ? image1->width : -1; }

int CBitmapCapture::GetHeight() { return opened ? image1->height : -1; }

// Reports the layout as loaded, so interleaved colour even though planar images are served too.
int CBitmapCapture::GetType() { return opened ? image1->type : -1; }

int CBitmapCapture::GetNumberOfCameras() { return twoCameras ? 2 : 1; }
