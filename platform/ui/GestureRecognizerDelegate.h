#pragma once
// What a gesture recogniser's delegate may decide. Implemented by a QObject (held weakly);
// every method has a default answer.
class QObject;

class GestureRecognizerDelegate {
  public:
    virtual ~GestureRecognizerDelegate() = default;
    // Whether the recogniser may leave the possible state and begin.
    virtual bool gestureRecognizerShouldBegin(QObject* recognizer) {
        (void)recognizer;
        return true;
    }
    // Whether two recognisers may recognise at the same time.
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(QObject* recognizer, QObject* other) {
        (void)recognizer;
        (void)other;
        return false;
    }
};
