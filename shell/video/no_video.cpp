// A build without FFmpeg's libraries writes no videos.
#include "shell/stderr_line.h"
#include "shell/video/video_run.h"

namespace krast {

int RunVideo(const LaunchOptions& options, std::shared_ptr<const Demo>) {
    SayOnStderr(options.videoPath + ": this build of krast writes no videos (it was built without FFmpeg)");
    return 1;
}

}  // namespace krast
