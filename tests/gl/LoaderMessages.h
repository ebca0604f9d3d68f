// The FBX loader's failure lines and the upload's empty-model text, as a failed load prints them.
#pragma once

#include <string>

// "ERROR <loader source> : <line> FbxImporter Initialize failed!\n"
std::string initializeFailed();
// "ERROR <loader source> : <line> FbxImporter failed to import '<path>' to the scene: <status>\n"
std::string importFailed(const std::string& path, const std::string& status);
// "ERROR <loader source> : <line> FbxLoader leaves out polygon <p> of <n> corners in '<mesh>': <reason>\n"
std::string leftOut(const std::string& mesh, int polygon, int corners, const std::string& reason);

extern const char NO_VERTICES[];
