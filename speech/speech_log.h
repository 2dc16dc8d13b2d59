// The speech log: every text spoken, one a line, UTF-8, in order, each line flushed whole as it is said,
// so that a reader (a braille display's, a test player) follows it as it grows.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace krast {

class SpeechLog {
  public:
    // Empties or creates `path`; nothing, with `error` set, if it cannot be written.
    static std::unique_ptr<SpeechLog> Open(const std::string& path, std::string* error);
    ~SpeechLog();
    SpeechLog(const SpeechLog&) = delete;
    SpeechLog& operator=(const SpeechLog&) = delete;

    void Write(const std::string& text);
    // Closes the file: false, with `error` set, if any line could not be written.
    bool Finish(std::string* error);

  private:
    SpeechLog(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
    std::FILE* file_;
    std::string path_;
    bool failed_ = false;
};

}  // namespace krast
