/*
 * Switches between the login and main state objects and steps the current one. SetGameState stores
 * a request in _mGameNextState; DoGameStateChange makes it current, releasing the old object
 * before the new one is initialized. The current and last pointers only borrow objects that the
 * manager's unique_ptrs own.
 */
#include "online/GameStatusManager.h"

namespace online {

void GameStatusManager::Initialize() {
    _mIsPaused = false;
    _mGameState = GameState::GAME_STATE_INVALID;
    _mGameStatusPublisher.NotifyGameStateInvalid();
}

void GameStatusManager::SetGameState(GameState state) {
    _mGameNextState = state;
    // An invalid request is stored but leaves the pause flag and the current state alone.
    if (state == GameState::GAME_STATE_INVALID) return;
    _mIsPaused = true;
    if (state == GameState::GAME_STATE_LOGIN) DoGameStateChange();
}

void GameStatusManager::DoGameStateChange() {
    _mGameLastState = _mGameState;
    _mGameState = _mGameNextState;
    // The request is used up here: with LOGIN pending, the first call makes LOGIN current, and a
    // second call without a new request makes INVALID current and LOGIN last.
    _mGameNextState = GameState::GAME_STATE_INVALID;
    if (_mCurrentGameStatus) _mCurrentGameStatus->Release();
    _mLastGameStatus = _mCurrentGameStatus;
    _mCurrentGameStatus = nullptr;
    switch (_mGameState) {
        case GameState::GAME_STATE_MAIN:
            // Announced before the object is initialized, so "GameStateMain" goes out ahead of the
            // "EnterMainView" that Initialize sends.
            _mGameStatusPublisher.NotifyGameStateMain();
            _mCurrentGameStatus = _pMainStatus.get();
            break;
        case GameState::GAME_STATE_LOGIN:
            _mGameStatusPublisher.NotifyGameStateLogin();
            _mCurrentGameStatus = _pLoginStatus.get();
            break;
        case GameState::GAME_STATE_INVALID:
            _mGameStatusPublisher.NotifyGameStateInvalid();
            break;
        default:
            return;
    }
    if (_mCurrentGameStatus) {
        _mCurrentGameStatus->Initialize();
        _mIsPaused = false;
    }
}

void GameStatusManager::Update() {
    if (_mIsPaused || _mGameState == GameState::GAME_STATE_INVALID || !_mCurrentGameStatus) return;
    _mCurrentGameStatus->Update();
}

void GameStatusManager::UnRegisterSubscriber() {
    if (_mScenePrepareLoad) {
        _mScenePrepareLoad->Unsubscribe();
        _mScenePrepareLoad.reset();
    }
    if (_mSceneLoaded) {
        _mSceneLoaded->Unsubscribe();
        _mSceneLoaded.reset();
    }
}

void GameStatusManager::Release() {
    UnRegisterSubscriber();
    _pLoginStatus->Release();
    _pMainStatus->Release();
    _mIsPaused = false;
    _mGameState = GameState::GAME_STATE_INVALID;
}

void GameStatusManager::ResetForTest() {
    _mIsPaused = false;
    _mGameLastState = _mGameState = _mGameNextState = GameState::GAME_STATE_INVALID;
    // Only the pointers are cleared; the objects are assigned over in place, so references from
    // MLoginStatus() and MMainStatus() stay valid.
    _mLastGameStatus = _mCurrentGameStatus = nullptr;
    *_pLoginStatus = LoginStatus();
    *_pMainStatus = MainStatus();
    UnRegisterSubscriber();
}

}  // namespace online
