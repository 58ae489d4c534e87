#pragma once
#include "rig/Rig.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <vector>

class HamlibSession;
class QThread;

// One radio model Hamlib drives.
struct HamlibModel {
  int model = 0;
  QString maker;
  QString name;
};

// Every model the installed Hamlib knows, by maker and then model name.
std::vector<HamlibModel> HamlibModels();

// A radio driven by Hamlib: any of its models, including 2, a rigctld daemon over TCP
// ("ComPort" host:port), which lets other programs share the radio.
//
// Hamlib's calls block for up to their time-out, so they all run on a thread of the rig's
// own: each switch-on starts a session (thread, RIG handle, open, polls, requests) and each
// switch-off ends it without waiting for it. A poll that the session has not taken yet is not
// queued twice, so a radio that blocks never piles up work; its polls simply go unanswered
// and the rule of silence applies. A session whose radio fails to answer closes and reopens
// the link at the next poll, so a restarted daemon or a re-plugged cable is picked up again.
class HamlibRig : public Rig {
  Q_OBJECT
 public:
  explicit HamlibRig(int model, QObject* parent = nullptr);
  ~HamlibRig() override;

  QString name() const override;
  // Starts the session; the open itself runs on its thread (openFailed() when it fails).
  // False at once only when Hamlib does not know the model.
  bool open(const CatSettings& settings) override;
  bool close() override;
  void request(const RigRequest& request) override;
  bool opensLater() const override { return true; }

  // Waits (up to `ms`) until every session that was ended has finished on its thread.
  bool waitForEndedSessions(int ms);

 protected:
  void sendPoll() override;

 private:
  friend class HamlibSession;
  void sessionOpened(int id, const RigCaps& caps);
  void sessionOpenFailed(int id);
  void sessionAnswered(int id, const RigState& state);
  void sessionHeard(int id);

  int m_model = 0;
  int m_sessionId = 0;
  HamlibSession* m_session = nullptr;  // lives on m_thread
  QThread* m_thread = nullptr;
  QList<QPointer<QThread>> m_ending;
};
