// A control library loaded at run time, with its entry points. It stays loaded for the program's
// whole run: the controls of the page live in it. Found and loaded as every module is
// (platform/module_loader.h).
#pragma once

#include <string>

#include "registration/com.h"

namespace orvane {

class ControlLibrary {
 public:
  enum class Status { Loaded, NotFound, NoRegistration };

  // Looks in the program's own folder first, then in the library folder of an installation
  // beside it, then where the system looks. NotFound leaves the system's reason in error().
  Status LoadBesideProgram(const std::string& fileName);
  // Loads the library at a registered path.
  bool LoadPath(const std::string& path);

  HRESULT Register() const;
  // Creates an object of `clsid` through the library's class factory.
  HRESULT CreateObject(const com::Guid& clsid, const com::Guid& iid, void** object) const;

  const std::string& path() const { return m_path; }
  // Why the library could not be loaded (the loader's words, naming the file).
  const std::string& error() const { return m_error; }

 private:
  // False when nothing was loaded.
  bool Bind(void* handle, const std::string& path, void* registerEntry, void* classObjectEntry);

  std::string m_path;
  std::string m_error;
  DllRegisterServerFn m_register = nullptr;
  DllGetClassObjectFn m_getClassObject = nullptr;
};

}  // namespace orvane
