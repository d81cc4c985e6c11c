/*
 * Steps the login phase through its waits and announces entry to and exit from the main phase.
 * LoginStatus::Update makes at most one transition a call, gated by two flags on
 * ThirdPartyPlatform, and then rests at SERVER_LIST until ChangeState is called from elsewhere.
 */
#include "online/GameStatus.h"

#include "cloud/ThirdPartyPlatform.h"
#include "net/GSNetManager.h"
#include "online/Globals.h"
#include "online/INetConnection.h"

namespace online {

void MainStatus::Initialize() {
    _gameStatusName = "MainStatus";
    _gameStatusType = std::type_index(typeid(MainStatus));
    _mPublisher.NotifyEnterMainScene();
}

void MainStatus::Release() {
    _mPublisher.NotifyLeaveMainScene();
}

void LoginStatus::Initialize() {
    _gameStatusName = "LoginStatus";
}

void LoginStatus::Update() {
    switch (_mLoginState) {
        case ELoginState::INI_GAME:
            if (ThirdPartyPlatform::isSDKSetAdressOK) ChangeState(ELoginState::GET_SERVERLIST);
            break;
        case ELoginState::GET_SERVERLIST:
            ChangeState(ELoginState::PLAY_MOVIE);
            break;
        case ELoginState::PLAY_MOVIE:
            if (ThirdPartyPlatform::hasPlayedMoving) ChangeState(ELoginState::SERVER_LIST);
            break;
        default:
            break;
    }
}

void LoginStatus::InitGame() {
    ThirdPartyPlatform::ShowChooseServerPanel();
}

host::Routine LoginStatus::DoLogin() {
    return host::Routine::FromSteps([] {
        // True keeps the routine waiting, so a null manager, one that is no INetConnection and one
        // not yet connected all count as "not yet".
        auto* connection = dynamic_cast<INetConnection*>(Globals::Instance().MGSNetManager.get());
        return !(connection && connection->Connected());
    });
}

}  // namespace online
