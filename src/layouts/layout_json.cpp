#include "layouts/layout_json.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "inventory/list_format.h"

namespace vantrel::layouts {
namespace {

using Json = nlohmann::json;

// Thrown inside the reader only, with the reason for people.
struct Damaged {
  std::wstring reason;
};

std::wstring Field(std::string_view name) {
  return L"\"" + DecodeUtf8(name) + L"\"";
}

const Json& Member(const Json& object, std::string_view name, std::wstring_view where) {
  const auto found = object.find(name);
  if (found == object.end())
    throw Damaged{std::wstring(where) + L" has no " + Field(name)};
  return *found;
}

std::wstring Text(const Json& object, std::string_view name, std::wstring_view where) {
  const Json& value = Member(object, name, where);
  if (!value.is_string())
    throw Damaged{std::wstring(where) + L": " + Field(name) + L" is not a text"};
  return DecodeUtf8(value.get_ref<const std::string&>());
}

bool Flag(const Json& object, std::string_view name, std::wstring_view where) {
  const Json& value = Member(object, name, where);
  if (!value.is_boolean())
    throw Damaged{std::wstring(where) + L": " + Field(name) + L" is not true or false"};
  return value.get<bool>();
}

// A whole number within the range; a fraction or a number out of range is damage, not a
// number to round.
std::int64_t Whole(const Json& object, std::string_view name, std::wstring_view where,
                   std::int64_t least, std::int64_t most) {
  const Json& value = Member(object, name, where);
  std::int64_t number = 0;
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(most))
      throw Damaged{std::wstring(where) + L": " + Field(name) + L" is out of range"};
    number = static_cast<std::int64_t>(u);
  } else if (value.is_number_integer()) {
    number = value.get<std::int64_t>();
  } else {
    throw Damaged{std::wstring(where) + L": " + Field(name) + L" is not a whole number"};
  }
  if (number < least || number > most)
    throw Damaged{std::wstring(where) + L": " + Field(name) + L" is out of range"};
  return number;
}

std::uint64_t Unsigned64(const Json& object, std::string_view name, std::wstring_view where) {
  const Json& value = Member(object, name, where);
  if (value.is_number_unsigned())
    return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  throw Damaged{std::wstring(where) + L": " + Field(name) + L" is not a whole number from 0"};
}

const Json& List(const Json& object, std::string_view name, std::wstring_view where) {
  const Json& value = Member(object, name, where);
  if (!value.is_array())
    throw Damaged{std::wstring(where) + L": " + Field(name) + L" is not a list"};
  return value;
}

const Json& Object(const Json& value, std::wstring_view where) {
  if (!value.is_object())
    throw Damaged{std::wstring(where) + L" is not an object"};
  return value;
}

constexpr std::int64_t kMinCoordinate = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMaxCoordinate = std::numeric_limits<std::int32_t>::max();

Rect ReadRect(const Json& object, std::wstring_view where) {
  return Rect{
      static_cast<std::int32_t>(Whole(object, "left", where, kMinCoordinate, kMaxCoordinate)),
      static_cast<std::int32_t>(Whole(object, "top", where, kMinCoordinate, kMaxCoordinate)),
      static_cast<std::int32_t>(Whole(object, "right", where, kMinCoordinate, kMaxCoordinate)),
      static_cast<std::int32_t>(Whole(object, "bottom", where, kMinCoordinate, kMaxCoordinate))};
}

void WriteRect(Json& object, const Rect& rect) {
  object["left"] = rect.left;
  object["top"] = rect.top;
  object["right"] = rect.right;
  object["bottom"] = rect.bottom;
}

SavedMonitor ReadMonitor(const Json& value, std::wstring_view where) {
  const Json& object = Object(value, where);
  return SavedMonitor{Text(object, "device", where), ReadRect(object, where),
                      Flag(object, "primary", where)};
}

Json WriteMonitor(const SavedMonitor& monitor) {
  Json object = Json::object();
  object["device"] = EncodeUtf8(monitor.device);
  WriteRect(object, monitor.bounds);
  object["primary"] = monitor.primary;
  return object;
}

constexpr std::string_view kStateNames[] = {"normal", "minimized", "maximized"};

ShowState ReadState(const Json& object, std::wstring_view where) {
  const Json& value = Member(object, "state", where);
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    for (std::size_t i = 0; i < std::size(kStateNames); ++i) {
      if (text == kStateNames[i])
        return static_cast<ShowState>(i);
    }
  }
  throw Damaged{std::wstring(where) + L": \"state\" is not normal, minimized or maximized"};
}

SavedWindow ReadWindow(const Json& value, std::wstring_view where) {
  const Json& object = Object(value, where);
  SavedWindow window;
  window.program = Text(object, "program", where);
  window.className = Text(object, "class", where);
  window.title = Text(object, "title", where);
  window.placement.state = ReadState(object, where);
  window.placement.normal = ReadRect(Member(object, "normal", where), where);
  window.monitor = ReadMonitor(Member(object, "monitor", where), std::wstring(where) + L" monitor");
  window.dpi = static_cast<unsigned>(Whole(object, "dpi", where, 1, 65535));
  window.zOrder = static_cast<int>(Whole(object, "zOrder", where, 0, kMaxCoordinate));
  window.handle = static_cast<WindowHandle>(Whole(object, "handle", where, 0, 0xFFFFFFFFLL));
  window.processId = static_cast<ProcessId>(Whole(object, "processId", where, 0, 0xFFFFFFFFLL));
  window.processStarted = Unsigned64(object, "processStarted", where);
  return window;
}

Json WriteWindow(const SavedWindow& window) {
  Json object = Json::object();
  object["program"] = EncodeUtf8(window.program);
  object["class"] = EncodeUtf8(window.className);
  object["title"] = EncodeUtf8(window.title);
  object["state"] = kStateNames[static_cast<std::size_t>(window.placement.state)];
  Json normal = Json::object();
  WriteRect(normal, window.placement.normal);
  object["normal"] = std::move(normal);
  object["monitor"] = WriteMonitor(window.monitor);
  object["dpi"] = window.dpi;
  object["zOrder"] = window.zOrder;
  object["handle"] = window.handle;
  object["processId"] = window.processId;
  object["processStarted"] = window.processStarted;
  return object;
}

Layout ReadLayout(const Json& value, std::wstring_view where) {
  const Json& object = Object(value, where);
  Layout layout;
  layout.name = Text(object, "name", where);
  if (const auto problem = NameProblem(layout.name))
    throw Damaged{std::wstring(where) + L": " + *problem};
  layout.takenAt = Whole(object, "takenAt", where, std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max());
  layout.automatic = Flag(object, "automatic", where);
  const Json& setup = Object(Member(object, "setup", where), std::wstring(where) + L" setup");
  const Json& monitors = List(setup, "monitors", std::wstring(where) + L" setup");
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    layout.monitors.push_back(
        ReadMonitor(monitors[i], std::wstring(where) + L" monitor " + std::to_wstring(i + 1)));
  }
  const Json& windows = List(object, "windows", where);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    layout.windows.push_back(
        ReadWindow(windows[i], std::wstring(where) + L" window " + std::to_wstring(i + 1)));
  }
  return layout;
}

Json WriteLayout(const Layout& layout) {
  Json object = Json::object();
  object["name"] = EncodeUtf8(layout.name);
  object["takenAt"] = layout.takenAt;
  object["automatic"] = layout.automatic;
  Json setup = Json::object();
  // The key and the description are for scripts; the reader works them out again.
  setup["key"] = EncodeUtf8(SetupKey(layout.monitors));
  setup["description"] = EncodeUtf8(SetupDescription(layout.monitors));
  Json monitors = Json::array();
  for (const SavedMonitor& monitor : layout.monitors)
    monitors.push_back(WriteMonitor(monitor));
  setup["monitors"] = std::move(monitors);
  object["setup"] = std::move(setup);
  object["windowCount"] = layout.windows.size();
  Json windows = Json::array();
  for (const SavedWindow& window : layout.windows)
    windows.push_back(WriteWindow(window));
  object["windows"] = std::move(windows);
  return object;
}

void AppendUnit(std::wstring& out, char32_t c) {
  if (c > 0xFFFF) {
    c -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (c >> 10));
    out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<wchar_t>(c);
  }
}

}  // namespace

std::wstring DecodeUtf8(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC0 ? 2
                                        : 0;
    char32_t c = length == 1   ? lead
                 : length == 2 ? lead & 0x1F
                 : length == 3 ? lead & 0x0F
                               : lead & 0x07;
    bool valid = length != 0 && lead < 0xF5 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
      valid = false;
    if (!valid) {
      out += L'\uFFFD';
      ++i;
      continue;
    }
    AppendUnit(out, c);
    i += length;
  }
  return out;
}

ParsedFile ParseLayoutFile(std::string_view bytes) {
  const Json document = Json::parse(bytes, nullptr, false);
  if (document.is_discarded())
    return {std::nullopt, L"It is not JSON text"};
  try {
    if (!document.is_object() || !document.contains("version"))
      return {std::nullopt, L"It is not a layouts file (no \"version\")"};
    const Json& version = document["version"];
    if (!version.is_number_integer() || version.get<std::int64_t>() != kFileVersion) {
      return {std::nullopt, L"It is not a layouts file of this version (\"version\" is not " +
                                std::to_wstring(kFileVersion) + L")"};
    }
    const Json& list = List(document, "layouts", L"The file");
    std::vector<Layout> layouts;
    for (std::size_t i = 0; i < list.size(); ++i)
      layouts.push_back(ReadLayout(list[i], L"Layout " + std::to_wstring(i + 1)));
    return {std::move(layouts), {}};
  } catch (const Damaged& damage) {
    return {std::nullopt, damage.reason};
  } catch (const nlohmann::json::exception&) {
    return {std::nullopt, L"It is not a layouts file"};
  }
}

std::string SerialiseLayoutFile(const std::vector<Layout>& layouts) {
  Json document = Json::object();
  document["version"] = kFileVersion;
  Json list = Json::array();
  for (const Layout& layout : layouts)
    list.push_back(WriteLayout(layout));
  document["layouts"] = std::move(list);
  // UTF-8 as it is (no \u escapes), so that scripts and editors show the titles.
  return document.dump(2) + "\n";
}

}  // namespace vantrel::layouts
