// The speech log: every text spoken, one a line, flushed as it is said.
#include "speech/speech_log.h"

#include <cerrno>
#include <cstring>

namespace krast {

std::unique_ptr<SpeechLog> SpeechLog::Open(const std::string& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        *error = path + ": cannot write: " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<SpeechLog>(new SpeechLog(file, path));
}

SpeechLog::~SpeechLog() {
    if (file_) std::fclose(file_);
}

void SpeechLog::Write(const std::string& text) {
    if (!file_ || failed_) return;
    // A text is one line: a line break in it would split it for a reader.
    std::string line = text;
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    line += '\n';
    failed_ = std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0;
}

bool SpeechLog::Finish(std::string* error) {
    if (!file_) return !failed_;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!failed_ && closed) return true;
    *error = path_ + ": cannot write the speech log";
    return false;
}

}  // namespace krast
