// tinygltf compiled into the page's engine, with no image library (CMakeLists.txt says so to
// every file of export/ that includes it): the writer has no images.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
