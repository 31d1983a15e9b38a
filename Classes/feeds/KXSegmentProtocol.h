#pragma once
// What a paging container tells the page that becomes or stops being its visible page. A page
// implements it; the container sends each call only to a page that does.
class KXSegmentProtocol {
  public:
    virtual ~KXSegmentProtocol() = default;
    virtual void didAppear() = 0;
    virtual void willDisappear() = 0;
};
