#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Members of a JSON body that hold a credential by what stands beside them,
// not by their own names:
//   - GraphQL variables bound to a credential's argument: in
//     {"query": "mutation ($old: String!) { changePassword(oldPassword:
//     $old) }", "variables": {"old": "..."}} the member "old" of
//     "variables";
//   - the payload of a secret store's write API, whatever the secret's
//     name: which API it is, the request's URL and headers tell (a table
//     in JsonNeighbours.cpp, each entry with its store);
// and the objects whose members are texts of an interface, as a
// translation resource holds them, where a member named for a credential
// holds a label, not the credential (CredentialWords::AreInterfaceTexts).
namespace JsonNeighbours {

// The request a body is sent with.
struct Request {
  QStringView url;
  QStringView headers;
};

class Secrets {
 public:
  Secrets() = default;
  Secrets(QStringView json, Request request);

  // True when the member `path.last()` of the object that `path` leads to
  // (member names from the top; a list adds none) holds a secret.
  bool Holds(const QStringList& path) const;

  bool IsEmpty() const { return mVariables.isEmpty() && mPayload.empty(); }

  // True for the object that opens at `open` when its members' values are
  // texts of an interface.
  bool IsInterfaceObject(qsizetype open) const { return mInterfaceObjects.contains(open); }

 private:
  QSet<qsizetype> mInterfaceObjects;
  QSet<QString> mVariables;
  // Paths of the store's payload, "*" standing for any one name.
  std::vector<QStringList> mPayload;
};

}  // namespace JsonNeighbours
