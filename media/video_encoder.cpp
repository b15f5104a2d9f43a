/*
 * Chooses the encoder by format; whatever is not Gif goes to MP4.
 */
#include "media/video_encoder.h"

#include "media/gif_encoder.h"
#include "media/mp4_encoder.h"

std::unique_ptr<VideoEncoder> MakeVideoEncoder(VideoFormat format, int fps) {
  return format == VideoFormat::Gif ? MakeGifEncoder(fps) : MakeMp4Encoder(fps);
}
