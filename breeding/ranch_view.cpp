// The ranch scene.
#include "breeding/ranch_view.h"

#include "media/picture_archive.h"

namespace {

constexpr int32_t kRanchBackdropKey = 32;

}  // namespace

void DrawRanchView(Panel& panel, uint32_t) {
    // Least form: every ranch shows the data set's ranch backdrop.
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kRanchBackdropKey, 0, 0, 0, panel);
}
