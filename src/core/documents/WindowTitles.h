#pragma once

#include <string>

// Child windows are titled by what they show, so that the Window menu tells them apart: the
// file's own window by its name, another view of it after a dash, a member after a chevron.
std::string FileWindowTitle(const std::string& path);                          // "demo.dat"
std::string ViewWindowTitle(const std::string& file, const std::string& view); // "demo.dat — Track View"
std::string MemberWindowTitle(const std::string& file, const std::string& member); // "demo.dat › hut.3do"
