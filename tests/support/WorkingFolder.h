// A fresh temporary folder that is the current working directory while it
// lives, where the sample files of a test land; removed with its contents
// afterwards.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace parvelin {

class WorkingFolder {
public:
    WorkingFolder() : Previous(std::filesystem::current_path()) {
        std::string Template = (std::filesystem::temp_directory_path() / "parvelin-test-XXXXXX").string();
        if (mkdtemp(Template.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        Folder = Template;
        std::filesystem::current_path(Folder);
    }

    ~WorkingFolder() {
        std::error_code Ignored;
        std::filesystem::current_path(Previous, Ignored);
        std::filesystem::remove_all(Folder, Ignored);
    }

    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::string& Path() const { return Folder; }

private:
    std::filesystem::path Previous;
    std::string Folder;
};

}  // namespace parvelin
