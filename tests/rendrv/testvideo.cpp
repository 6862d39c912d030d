/*
 * Writes a short test video from a list of colours. It opens an AVI muxer and an MPEG-4 encoder,
 * then fills one YUV 4:2:0 frame per colour with flat planes, encodes it, and drains the encoder
 * before writing the trailer. Writer owns every libav object and frees them on any return, so each
 * failure path only sets error and returns. The encoder must be opened and its parameters copied
 * to the stream before the header is written.
 */
#include "testvideo.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// Studio-range BT.601, as decoders assume for MPEG-4 pictures.
uint8_t Luma(int r, int g, int b) { return static_cast<uint8_t>(16 + (66 * r + 129 * g + 25 * b + 128) / 256); }
// Integer division truncates toward zero for negative sums, so the +128 only rounds the positive
// ones. For example, pure red (255, 0, 0) gives luma 82 and red difference 240.
uint8_t BlueDifference(int r, int g, int b)
{
    return static_cast<uint8_t>(128 + (-38 * r - 74 * g + 112 * b + 128) / 256);
}
uint8_t RedDifference(int r, int g, int b)
{
    return static_cast<uint8_t>(128 + (112 * r - 94 * g - 18 * b + 128) / 256);
}

struct Writer {
    AVFormatContext* Format = nullptr;
    AVCodecContext* Codec = nullptr;
    AVStream* Stream = nullptr;
    AVFrame* Frame = nullptr;
    AVPacket* Packet = nullptr;

    // Frees the objects in reverse order of setup. pb is closed only when avio_open succeeded,
    // because avformat_free_context does not close it.
    ~Writer()
    {
        av_packet_free(&Packet);
        av_frame_free(&Frame);
        avcodec_free_context(&Codec);
        if (Format && Format->pb)
            avio_closep(&Format->pb);
        avformat_free_context(Format);
    }

    // Sends a picture (or null to drain) and writes the packets that come out.
    bool Encode(AVFrame* frame)
    {
        if (avcodec_send_frame(Codec, frame) < 0)
            return false;
        for (;;) {
            int result = avcodec_receive_packet(Codec, Packet);
            // EAGAIN means the encoder wants more input, and EOF comes after draining with null;
            // both end this call without error.
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0)
                return false;
            // Converts timestamps from the encoder's 1/rate base to the stream's base, which the
            // muxer may change during avformat_write_header.
            av_packet_rescale_ts(Packet, Codec->time_base, Stream->time_base);
            Packet->stream_index = Stream->index;
            if (av_interleaved_write_frame(Format, Packet) < 0)
                return false;
        }
    }
};

}  // namespace

bool WriteTestVideo(const std::string& path, int width, int height, int rate, const std::vector<uint32_t>& colours,
                    std::string& error)
{
    Writer w;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec || avformat_alloc_output_context2(&w.Format, nullptr, "avi", path.c_str()) < 0) {
        error = "no MPEG-4 encoder or AVI muxer";
        return false;
    }
    w.Stream = avformat_new_stream(w.Format, nullptr);
    w.Codec = avcodec_alloc_context3(codec);
    w.Frame = av_frame_alloc();
    w.Packet = av_packet_alloc();
    if (!w.Stream || !w.Codec || !w.Frame || !w.Packet) {
        error = "out of memory";
        return false;
    }
    w.Codec->width = width;
    w.Codec->height = height;
    w.Codec->time_base = AVRational{1, rate};
    w.Codec->framerate = AVRational{rate, 1};
    w.Codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // Every picture is a key frame, so each one decodes on its own.
    w.Codec->gop_size = 1;
    if (w.Format->oformat->flags & AVFMT_GLOBALHEADER)
        w.Codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(w.Codec, codec, nullptr) < 0 ||
        avcodec_parameters_from_context(w.Stream->codecpar, w.Codec) < 0) {
        error = "cannot open the encoder";
        return false;
    }
    w.Stream->time_base = w.Codec->time_base;
    if (avio_open(&w.Format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(w.Format, nullptr) < 0) {
        error = "cannot write " + path;
        return false;
    }
    w.Frame->format = AV_PIX_FMT_YUV420P;
    w.Frame->width = width;
    w.Frame->height = height;
    if (av_frame_get_buffer(w.Frame, 0) < 0) {
        error = "out of memory";
        return false;
    }
    for (size_t i = 0; i < colours.size(); ++i) {
        if (av_frame_make_writable(w.Frame) < 0) {
            error = "out of memory";
            return false;
        }
        const int r = (colours[i] >> 16) & 0xFF, g = (colours[i] >> 8) & 0xFF, b = colours[i] & 0xFF;
        const uint8_t planes[3] = {Luma(r, g, b), BlueDifference(r, g, b), RedDifference(r, g, b)};
        for (int p = 0; p < 3; ++p) {
            // Chroma planes are half size, rounded up; for example, width 5 gives 3 chroma
            // columns.
            const int rows = p == 0 ? height : (height + 1) / 2, columns = p == 0 ? width : (width + 1) / 2;
            for (int y = 0; y < rows; ++y)
                std::fill_n(w.Frame->data[p] + y * w.Frame->linesize[p], columns, planes[p]);
        }
        // With a 1/rate time base, picture i falls at i/rate seconds; at rate 25, picture 3 is at
        // 120 ms.
        w.Frame->pts = static_cast<int64_t>(i);
        if (!w.Encode(w.Frame)) {
            error = "cannot encode picture " + std::to_string(i);
            return false;
        }
    }
    // A null frame flushes the packets the encoder still holds before the trailer is written.
    if (!w.Encode(nullptr) || av_write_trailer(w.Format) < 0) {
        error = "cannot finish " + path;
        return false;
    }
    return true;
}
