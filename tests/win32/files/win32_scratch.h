// A fresh folder under the system's temporary folder for one test, removed with everything in
// it afterwards; its host path (UTF-8, '/' between components) and its DOS name.
#pragma once

#include <string>

namespace vornel::testing_win32 {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // "C:/users/.../VW1234" and the same with '\'; a file's host path inside it.
  [[nodiscard]] const std::string& host_path() const { return host_path_; }
  [[nodiscard]] std::string dos_name(const std::string& below) const;
  [[nodiscard]] std::string path(const std::string& below) const;
  [[nodiscard]] std::wstring wide(const std::string& below) const;

  void write(const std::string& below, const std::string& bytes) const;
  [[nodiscard]] std::string read(const std::string& below) const;
  void make_folder(const std::string& below) const;

 private:
  std::string host_path_;
};

}  // namespace vornel::testing_win32
