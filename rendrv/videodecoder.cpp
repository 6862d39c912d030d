// The video decoder over libavformat, libavcodec and libswscale.

#include "videodecoder.h"

#include "fileopen.h"

#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

// Frame rate assumed when a stream states none.
constexpr double DEFAULT_FRAME_RATE = 25.0;
// Rows of the scaled picture start at this alignment (the scaler's vector code
// writes whole blocks).
constexpr int ROW_ALIGNMENT = 64;

// Turns a negative libav error code into its text; the buffer starts zeroed so the string is
// terminated even if av_strerror writes nothing.
std::string AvError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// Owns every libav object of one open video; each stays null until Open gets that far, so the
// destructor frees only what exists, in reverse order of creation.
struct VideoDecoder::State {
    AVFormatContext* Format = nullptr;
    AVCodecContext* Codec = nullptr;
    AVPacket* Packet = nullptr;
    AVFrame* Frame = nullptr;
    SwsContext* Scaler = nullptr;
    int Stream = -1;
    double TimeBase = 0;
    double FrameDuration = 1.0 / DEFAULT_FRAME_RATE;
    // HaveTime, FirstTime and LastTime are stream times in seconds; Time is reported relative to
    // FirstTime, so playback starts at zero.
    bool HaveTime = false;
    double FirstTime = 0;
    double LastTime = 0;
    double Time = 0;
    bool Draining = false;
    std::vector<uint8_t> Pixels;
    int Pitch = 0;

    ~State()
    {
        sws_freeContext(Scaler);
        av_frame_free(&Frame);
        av_packet_free(&Packet);
        avcodec_free_context(&Codec);
        avformat_close_input(&Format);
    }
};

VideoDecoder::VideoDecoder() : state_(std::make_unique<State>()) {}
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& path, std::string& error)
{
    State& s = *state_;
    // Looked at through the kit's door first: the library's own open would
    // wait on a pipe for its writer.
    std::string why;
    // The descriptor only proves the file can be opened, then is closed again.
    const int fd = OpenFileToRead(path, why);
    if (fd < 0) {
        error = "cannot open the video: " + why;
        return false;
    }
    close(fd);
    int result = avformat_open_input(&s.Format, path.c_str(), nullptr, nullptr);
    if (result < 0) {
        error = "cannot open the video: " + AvError(result);
        return false;
    }
    if ((result = avformat_find_stream_info(s.Format, nullptr)) < 0) {
        error = "cannot read the video's streams: " + AvError(result);
        return false;
    }
    const AVCodec* codec = nullptr;
    // A negative result of AVERROR_DECODER_NOT_FOUND means a video stream exists but nothing can
    // decode it; any other failure means no video stream.
    s.Stream = av_find_best_stream(s.Format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (s.Stream < 0 || !codec) {
        error = s.Stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for the video's codec" : "the file has no video";
        return false;
    }
    AVStream* stream = s.Format->streams[s.Stream];
    s.Codec = avcodec_alloc_context3(codec);
    // The stream's parameters are copied in before opening so the decoder knows the picture size
    // and codec data.
    if (!s.Codec || avcodec_parameters_to_context(s.Codec, stream->codecpar) < 0 ||
        (result = avcodec_open2(s.Codec, codec, nullptr)) < 0) {
        error = "cannot open the video decoder";
        return false;
    }
    if (s.Codec->width <= 0 || s.Codec->height <= 0) {
        error = "the video has no picture size";
        return false;
    }
    // Stamps times TimeBase give seconds: a time base of 1/90000 turns stamp 180000 into 2.0 s. A
    // guessed rate of 30000/1001 gives a FrameDuration near 0.0334 s; a 0/0 rate keeps 1/25 = 0.04
    // s.
    s.TimeBase = av_q2d(stream->time_base);
    const AVRational rate = av_guess_frame_rate(s.Format, stream, nullptr);
    if (rate.num > 0 && rate.den > 0)
        s.FrameDuration = 1.0 / av_q2d(rate);
    s.Packet = av_packet_alloc();
    s.Frame = av_frame_alloc();
    if (!s.Packet || !s.Frame) {
        error = "out of memory";
        return false;
    }
    return true;
}

int VideoDecoder::Width() const { return state_->Codec ? state_->Codec->width : 0; }
int VideoDecoder::Height() const { return state_->Codec ? state_->Codec->height : 0; }
double VideoDecoder::FrameDuration() const { return state_->FrameDuration; }
double VideoDecoder::Time() const { return state_->Time; }
int VideoDecoder::Pitch() const { return state_->Pitch; }

bool VideoDecoder::Next(std::string& error)
{
    State& s = *state_;
    if (!s.Codec)
        return false;
    for (;;) {
        // Receiving comes first because the decoder may still hold pictures from packets already
        // sent; EAGAIN asks for more input.
        int result = avcodec_receive_frame(s.Codec, s.Frame);
        if (result == 0) {
            const int64_t stamp = s.Frame->best_effort_timestamp;
            // Pictures without a time follow the one before by a frame's duration.
            double time = 0;
            // First stamp 3.0 s sets FirstTime 3.0 and Time 0; a later 3.04 gives Time 0.04. A
            // missing stamp after 3.04 with duration 0.04 becomes 3.08; a missing first stamp
            // counts as 0. Pictures earlier than the first report Time 0.
            if (stamp != AV_NOPTS_VALUE)
                time = static_cast<double>(stamp) * s.TimeBase;
            else if (s.HaveTime)
                time = s.LastTime + s.FrameDuration;
            if (!s.HaveTime)
                s.FirstTime = time;
            s.HaveTime = true;
            s.LastTime = time;
            s.Time = time > s.FirstTime ? time - s.FirstTime : 0;
            return true;
        }
        if (result == AVERROR_EOF)
            return false;
        if (result != AVERROR(EAGAIN)) {
            error = "the video cannot be decoded: " + AvError(result);
            return false;
        }
        // Once the null packet has been sent, EAGAIN cannot be answered with more input, so the
        // stream is over.
        if (s.Draining)
            return false;
        // The decoder wants input: the next packet of the video stream, or
        // the end of the file, which drains the pictures it still holds.
        result = av_read_frame(s.Format, s.Packet);
        // End of file and read errors alike start draining.
        if (result < 0) {
            s.Draining = true;
            avcodec_send_packet(s.Codec, nullptr);
            continue;
        }
        // Packets of other streams are skipped; result keeps the read's non-negative value so they
        // pass the check below.
        if (s.Packet->stream_index == s.Stream)
            result = avcodec_send_packet(s.Codec, s.Packet);
        // Unreferenced each time so the next read can reuse the packet.
        av_packet_unref(s.Packet);
        // EAGAIN from sending is tolerated: the loop returns to receiving, which frees room in the
        // decoder.
        if (result < 0 && result != AVERROR(EAGAIN)) {
            error = "the video cannot be decoded: " + AvError(result);
            return false;
        }
    }
}

const uint8_t* VideoDecoder::Scaled(int width, int height)
{
    State& s = *state_;
    // Null until Next has decoded a picture, since the frame's size is still zero.
    if (width <= 0 || height <= 0 || !s.Frame || s.Frame->width <= 0 || s.Frame->height <= 0)
        return nullptr;
    // The cached context is reused while sizes and formats stay the same and rebuilt when they
    // change.
    s.Scaler =
        sws_getCachedContext(s.Scaler, s.Frame->width, s.Frame->height, static_cast<AVPixelFormat>(s.Frame->format),
                             width, height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.Scaler)
        return nullptr;
    // Row bytes round up to 64: width 100 gives 400 bytes, so Pitch 448.
    s.Pitch = (width * 4 + ROW_ALIGNMENT - 1) / ROW_ALIGNMENT * ROW_ALIGNMENT;
    s.Pixels.resize(static_cast<size_t>(s.Pitch) * static_cast<size_t>(height) + ROW_ALIGNMENT);
    const uintptr_t address = reinterpret_cast<uintptr_t>(s.Pixels.data());
    // The extra 64 bytes let start move forward to a 64-byte boundary: an address 40 past one
    // moves by 24, an aligned one by 0.
    uint8_t* start = s.Pixels.data() + (ROW_ALIGNMENT - address % ROW_ALIGNMENT) % ROW_ALIGNMENT;
    uint8_t* planes[4] = {start, nullptr, nullptr, nullptr};
    const int pitches[4] = {s.Pitch, 0, 0, 0};
    sws_scale(s.Scaler, s.Frame->data, s.Frame->linesize, 0, s.Frame->height, planes, pitches);
    // Valid until the next Scaled call, which may resize Pixels.
    return start;
}
