#include "contact_sheet.h"
namespace artgen {
void writeContactSheet(const std::string&, const std::string&) {}
}
