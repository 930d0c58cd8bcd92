/*
 * Parses a small IDL dialect into a TypeLibrary and turns that description into registry keys, or
 * takes those keys out again. IdlReader is a recursive descent parser: its methods share the
 * position m_pos and the first error, return false on failure, and rely on their callers to stop
 * at once. ParseTypeLibrary hands over a result only when the whole text was accepted. Writing and
 * removing build the same paths from libid, version and interface uuids, so a change to a path
 * must be made in both.
 */
#include "registration/type_library.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>

#include "registration/guid_text.h"

namespace orvane::registration {
namespace {

constexpr unsigned kMaxVersionPart = std::numeric_limits<unsigned short>::max();

// Attribute name -> its argument ("" for flags such as control or default).
using Attributes = std::map<std::string, std::string>;

class IdlReader {
 public:
  // The reader keeps a view, so the text must outlive it.
  explicit IdlReader(std::string_view text) : m_text(text) {}

  bool Read(TypeLibrary* library) {
    Attributes attrs;
    if (!ReadAttributes(&attrs) || !Expect("library") || !ReadIdent(&library->name) || !Expect("{"))
      return false;
    // The header is consumed up to its brace before the attributes are checked, so a bad uuid or
    // version is reported at the line of the opening brace.
    if (!LibraryAttributes(attrs, library)) return false;
    // At the end of the text neither Accept matches and ReadType fails, so a missing closing brace
    // ends the loop with an error.
    for (;;) {
      SkipSpace();
      if (Accept("}")) break;
      if (Accept("importlib")) {
        std::string file;
        if (!Expect("(") || !ReadString(&file) || !Expect(")") || !Expect(";")) return false;
        library->imports.push_back(file);
        continue;
      }
      TypeLibType type;
      if (!ReadType(&type)) return false;
      library->types.push_back(std::move(type));
    }
    Accept(";");
    SkipSpace();
    if (m_pos != m_text.size()) return Fail("text after the library");
    return true;
  }

  std::string Error() const { return "line " + std::to_string(Line()) + ": " + m_error; }

 private:
  // Keeps the first reason, so a later call while the failure passes up cannot replace it. Returns
  // false so that callers can fail and return in one statement.
  bool Fail(std::string why) {
    if (m_error.empty()) m_error = std::move(why);
    return false;
  }

  // Counts the newlines before m_pos, from 1. Reading stops at the first failure, so this is where
  // the parser stood then, which can lie past the faulty text.
  int Line() const {
    int line = 1;
    for (size_t i = 0; i < m_pos && i < m_text.size(); ++i) line += m_text[i] == '\n';
    return line;
  }

  void SkipSpace() {
    for (;;) {
      while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
      if (m_text.substr(m_pos, 2) == "//") {
        size_t end = m_text.find('\n', m_pos);
        m_pos = end == std::string_view::npos ? m_text.size() : end;
      } else if (m_text.substr(m_pos, 2) == "/*") {
        // The search starts past the opening pair, so its star cannot also serve as the star of
        // the closing pair. A comment left open swallows the rest of the text.
        size_t end = m_text.find("*/", m_pos + 2);
        m_pos = end == std::string_view::npos ? m_text.size() : end + 2;
      } else {
        return;
      }
    }
  }

  static bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

  // Takes word (an identifier or one punctuation character) when it comes next.
  bool Accept(std::string_view word) {
    SkipSpace();
    if (m_text.substr(m_pos, word.size()) != word) return false;
    size_t end = m_pos + word.size();
    // A word must end where the identifier ends: interface does not match the start of interfaces,
    // while punctuation may be followed directly by a name. On a mismatch m_pos has moved over
    // white space and comments at most.
    if (IsIdentChar(word.back()) && end < m_text.size() && IsIdentChar(m_text[end])) return false;
    m_pos = end;
    return true;
  }

  bool Expect(std::string_view word) { return Accept(word) || Fail("expected " + std::string(word)); }

  bool ReadIdent(std::string* ident) {
    SkipSpace();
    size_t start = m_pos;
    while (m_pos < m_text.size() && IsIdentChar(m_text[m_pos])) ++m_pos;
    if (m_pos == start) return Fail("expected a name");
    *ident = std::string(m_text.substr(start, m_pos - start));
    return true;
  }

  bool ReadString(std::string* out) {
    SkipSpace();
    if (m_pos >= m_text.size() || m_text[m_pos] != '"') return Fail("expected a string");
    size_t end = m_text.find('"', m_pos + 1);
    if (end == std::string_view::npos) return Fail("unterminated string");
    *out = std::string(m_text.substr(m_pos + 1, end - m_pos - 1));
    m_pos = end + 1;
    return true;
  }

  // "[ name, name(argument), ... ]"; a missing block is an empty one.
  bool ReadAttributes(Attributes* attrs) {
    attrs->clear();
    if (!Accept("[")) return true;
    for (;;) {
      std::string name, value;
      if (!ReadIdent(&name)) return false;
      if (Accept("(")) {
        SkipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == '"') {
          if (!ReadString(&value)) return false;
        } else {
          // An unquoted argument is the raw text up to the closing parenthesis, trimmed at both
          // ends: version( 1.0 ) gives 1.0. m_pos stays on the parenthesis for the Expect below.
          size_t end = m_text.find(')', m_pos);
          if (end == std::string_view::npos) return Fail("unterminated attribute");
          value = std::string(m_text.substr(m_pos, end - m_pos));
          while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
          m_pos = end;
        }
        if (!Expect(")")) return false;
      }
      if (attrs->count(name) != 0) return Fail("attribute " + name + " given twice");
      (*attrs)[name] = value;
      if (Accept("]")) return true;
      if (!Expect(",")) return false;
    }
  }

  bool ReadUuid(const Attributes& attrs, com::Guid* uuid) {
    auto it = attrs.find("uuid");
    if (it == attrs.end()) return Fail("missing uuid");
    return GuidFromString(it->second, uuid) || Fail("bad uuid " + it->second);
  }

  static std::string Attribute(const Attributes& attrs, const char* name) {
    auto it = attrs.find(name);
    return it == attrs.end() ? std::string() : it->second;
  }

  bool LibraryAttributes(const Attributes& attrs, TypeLibrary* library) {
    if (!ReadUuid(attrs, &library->libid)) return false;
    unsigned major = 0, minor = 0;
    char tail = 0;
    // The %c is there to catch leftovers: 1.0 converts two items and passes, 1.0b converts three
    // and 1 only one, so both are refused. A missing version is an empty string, which converts
    // none.
    if (std::sscanf(Attribute(attrs, "version").c_str(), "%u.%u%c", &major, &minor, &tail) != 2 ||
        major > kMaxVersionPart || minor > kMaxVersionPart)
      return Fail("bad version");
    library->major = static_cast<unsigned short>(major);
    library->minor = static_cast<unsigned short>(minor);
    std::string lcid = Attribute(attrs, "lcid");
    char* end = nullptr;
    // Base 0 accepts decimal, octal and 0x forms, so 0x409 gives 1033. A missing lcid means 0 and
    // leaves end null, which is why the check below tests for emptiness first.
    library->lcid = lcid.empty() ? 0 : static_cast<unsigned>(std::strtoul(lcid.c_str(), &end, 0));
    if (!lcid.empty() && *end != '\0') return Fail("bad lcid");
    library->helpFile = Attribute(attrs, "helpfile");
    library->helpString = Attribute(attrs, "helpstring");
    library->control = attrs.count("control") != 0;
    return true;
  }

  bool ReadType(TypeLibType* type) {
    Attributes attrs;
    if (!ReadAttributes(&attrs)) return false;
    if (Accept("dispinterface")) {
      type->kind = TypeLibType::Kind::kDispInterface;
      if (!ReadIdent(&type->name) || !Expect("{") || !Expect("properties") || !Expect(":") ||
          !Expect("methods") || !Expect(":"))
        return false;
      while (!Accept("}")) {
        TypeLibMethod method;
        if (!ReadMethod(&method)) return false;
        // A host calls members by number: two of one number would make a call mean either.
        for (const TypeLibMethod& earlier : type->methods)
          if (earlier.dispId == method.dispId)
            return Fail("dispatch id " + std::to_string(method.dispId) + " given to " + earlier.name + " and " +
                        method.name);
        type->methods.push_back(std::move(method));
      }
    } else if (Accept("coclass")) {
      type->kind = TypeLibType::Kind::kCoclass;
      if (!ReadIdent(&type->name) || !Expect("{")) return false;
      while (!Accept("}")) {
        Attributes entryAttrs;
        TypeLibCoclassEntry entry;
        if (!ReadAttributes(&entryAttrs)) return false;
        if (!Accept("dispinterface") && !Expect("interface")) return false;
        if (!ReadIdent(&entry.interfaceName) || !Expect(";")) return false;
        entry.isDefault = entryAttrs.count("default") != 0;
        entry.isSource = entryAttrs.count("source") != 0;
        type->interfaces.push_back(std::move(entry));
      }
    } else {
      return Fail("expected dispinterface or coclass");
    }
    // The uuid is required for both kinds and checked after the body, so an error in the body is
    // reported first.
    if (!Expect(";") || !ReadUuid(attrs, &type->uuid)) return false;
    type->helpString = Attribute(attrs, "helpstring");
    type->control = attrs.count("control") != 0;
    return true;
  }

  bool ReadMethod(TypeLibMethod* method) {
    Attributes attrs;
    if (!ReadAttributes(&attrs)) return false;
    char* end = nullptr;
    std::string id = Attribute(attrs, "id");
    method->dispId = static_cast<int>(std::strtol(id.c_str(), &end, 0));
    if (id.empty() || *end != '\0') return Fail("method without a dispatch id");
    method->helpString = Attribute(attrs, "helpstring");
    if (!ReadIdent(&method->result) || !ReadIdent(&method->name) || !Expect("(")) return false;
    if (!Accept(")")) {
      // A lone void means no parameters, but the word could also be the type of a first parameter.
      // The position is saved so that it can be read again as a type when no closing parenthesis
      // follows.
      size_t saved = m_pos;
      if (Accept("void") && Accept(")")) return Expect(";");
      m_pos = saved;
      do {
        Attributes paramAttrs;
        TypeLibParam param;
        if (!ReadAttributes(&paramAttrs) || !ReadIdent(&param.type) || !ReadIdent(&param.name)) return false;
        method->params.push_back(std::move(param));
      } while (Accept(","));
      if (!Expect(")")) return false;
    }
    return Expect(";");
  }

  std::string_view m_text;
  // Must never exceed m_text.size(), since substr throws for a start beyond the end.
  size_t m_pos = 0;
  std::string m_error;
};

// The parts are written in hexadecimal, so version 1.16 becomes the key 1.10. Writing and removing
// both go through here and so meet on the same key.
std::string VersionText(const TypeLibrary& library) {
  char text[16];
  std::snprintf(text, sizeof text, "%x.%x", library.major, library.minor);
  return text;
}

std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

}  // namespace

bool ParseTypeLibrary(std::string_view idl, TypeLibrary* library, std::string* error) {
  // Parsed into a local first, so that a failure leaves *library untouched.
  TypeLibrary parsed;
  IdlReader reader(idl);
  if (!reader.Read(&parsed)) {
    if (error != nullptr) *error = reader.Error();
    return false;
  }
  *library = std::move(parsed);
  return true;
}

std::string_view TypeLibPlatformKey() { return sizeof(void*) == 8 ? "linux64" : "linux32"; }

void WriteTypeLibRegistration(RegistryKey& root, const TypeLibrary& library, const std::string& libraryPath) {
  std::string libid = GuidToString(library.libid);
  std::string version = VersionText(library);
  RegistryKey& lib = root.Create("TypeLib\\" + libid + '\\' + version);
  // The platform names a version by its help string when it has one.
  lib.SetValue(RegistryKey::kDefault, library.helpString.empty() ? library.name : library.helpString);
  lib.Create("FLAGS").SetValue(RegistryKey::kDefault, std::to_string(library.control ? kLibFlagControl : 0));
  size_t slash = libraryPath.rfind('/');
  // /usr/lib/libVarnock.so gives /usr/lib. A file directly under the root keeps the slash, since
  // cutting at 0 would leave an empty folder; a bare file name has no folder and gives an empty
  // value.
  std::string folder = slash == std::string::npos ? std::string() : libraryPath.substr(0, slash == 0 ? 1 : slash);
  lib.Create("HELPDIR").SetValue(RegistryKey::kDefault, folder);
  lib.Create(Hex(library.lcid) + '\\' + std::string(TypeLibPlatformKey()))
      .SetValue(RegistryKey::kDefault, libraryPath);

  std::string proxy = GuidToString(CLSID_PSDispatch);
  for (const TypeLibType& type : library.types) {
    if (type.kind != TypeLibType::Kind::kDispInterface) continue;
    RegistryKey& iface = root.Create("Interface\\" + GuidToString(type.uuid));
    iface.SetValue(RegistryKey::kDefault, type.name);
    iface.Create("ProxyStubClsid").SetValue(RegistryKey::kDefault, proxy);
    iface.Create("ProxyStubClsid32").SetValue(RegistryKey::kDefault, proxy);
    RegistryKey& typeLib = iface.Create("TypeLib");
    typeLib.SetValue(RegistryKey::kDefault, libid);
    typeLib.SetValue("Version", version);
  }
}

void RemoveTypeLibRegistration(RegistryKey& root, const TypeLibrary& library) {
  std::string libid = GuidToString(library.libid);
  root.Delete("TypeLib\\" + libid + '\\' + VersionText(library));
  // Looked up again after the delete: other versions of the library are subkeys here, and while
  // one remains the parent must stay.
  const RegistryKey* lib = root.Find("TypeLib\\" + libid);
  if (lib != nullptr && lib->subkeys().empty()) root.Delete("TypeLib\\" + libid);
  for (const TypeLibType& type : library.types) {
    if (type.kind != TypeLibType::Kind::kDispInterface) continue;
    std::string path = "Interface\\" + GuidToString(type.uuid);
    const RegistryKey* typeLib = root.Find(path + "\\TypeLib");
    // Another library's registration of the same interface is not ours to remove.
    com::Guid owner{};
    // The key goes only when its TypeLib value parses to this library's id. With the subkey or
    // value missing or unreadable, ownership is unproven and the key stays.
    if (typeLib != nullptr && typeLib->Value(RegistryKey::kDefault) != nullptr &&
        GuidFromString(*typeLib->Value(RegistryKey::kDefault), &owner) && owner == library.libid)
      root.Delete(path);
  }
  // Leave no empty parents behind.
  for (const char* parent : {"TypeLib", "Interface"}) {
    const RegistryKey* key = root.Find(parent);
    if (key != nullptr && key->empty()) root.Delete(parent);
  }
}

}  // namespace orvane::registration
